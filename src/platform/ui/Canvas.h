#pragma once
// The root of a UI: widgets below a Canvas are laid out in its reference resolution (portrait
// 1080×1920 by default) and scaled to the screen, blending between matching the width and matching
// the height by `matchWidthOrHeight` (0 = width, 1 = height, geometric blend between).
//
// Canvases draw after the 3D scene in increasing `sortingOrder` (then in the order they were
// enabled); inside a canvas, widgets draw in hierarchy order (parents before children, earlier
// siblings first), so later ones lie on top.

#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/UiGeometry.h"

namespace hole {

class Canvas : public Component {
public:
    ~Canvas() override { Unlist(); }

    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas' own rectangle in canvas units: (0, 0) to the screen size / scaleFactor.
    UiRect rect() const;
    // Canvas units → screen pixels (y up).
    Affine2 canvasToScreen() const;

    // Root canvases (not inside another canvas) that are enabled on active objects, in drawing order.
    static std::vector<Canvas*> RootsInOrder();

    void OnEnable() override;
    void OnDisable() override { Unlist(); }
    void OnDestroy() override { Unlist(); }
    static void Reflect(TypeBuilder<Canvas>& t);

private:
    void Unlist();
    static inline std::vector<Canvas*> enabled_;
};

}  // namespace hole
