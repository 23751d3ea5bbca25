#pragma once
// Placement of a widget inside its parent's rectangle, in canvas units (reference resolution).
//
// The anchors (0..1 of the parent's rectangle) mark a reference area; `sizeDelta` is added to its
// size; the pivot (0..1 of the widget's own rectangle) sits `anchoredPosition` away from the
// reference point (the anchors' area at the pivot's fractions). The widget then scales by its
// object's local scale (x, y) and turns by its local rotation about z, both about the pivot, and
// its children follow. An object with a Canvas is the root: its rectangle is the whole screen.
// The object's local position is not used for UI placement.

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/UiGeometry.h"

namespace hole {

class Canvas;

class UIRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // The frame of a widget: its rectangle in its own space (pivot at the origin) and the map from
    // that space to screen pixels.
    struct Frame {
        UiRect rect;
        Affine2 toScreen;
    };
    // The frame of a child placed by `child` (or passed through when `child` is null) in `parent`.
    static Frame Place(const Frame& parent, const UIRect* child, const Transform& childTransform);
    // This widget's frame, computed through its parents up to the canvas.
    Frame ComputeFrame() const;
    // The rectangle in own space, and its size.
    UiRect rect() const { return ComputeFrame().rect; }
    // The corners on the screen (pixels, y up): lower-left, upper-left, upper-right, lower-right.
    void GetScreenCorners(Vector2 corners[4]) const;
    // Whether a screen point (pixels, y up) lies inside the widget's rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;
    // A screen point in the widget's own space.
    Vector2 ScreenToLocal(Vector2 screen) const;

    // Sets both anchors to stretch across the parent (0,0)-(1,1) with no size change.
    void Stretch();

    static void Reflect(TypeBuilder<UIRect>& t);
};

}  // namespace hole
