/*
 * Computes where a widget lies on the screen. ComputeFrame recurses up to a canvas or the topmost
 * widget, then Place applies one level of anchors, pivot, turn and scale on the way down. Nothing
 * is cached, so each query walks the parents again and sees current values.
 */
#include "platform/ui/UIRect.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace hole {
namespace {

// Measures where the rotation carries the x axis: a 90 degree turn about z gives (0, 1), so about
// 1.57 radians.
float ZAngle(const Transform& t) {
    const Vector3 x = t.localRotation() * Vector3::Right();
    return std::atan2(x.y, x.x);
}

}  // namespace

UIRect::Frame UIRect::Place(const Frame& parent, const UIRect* child, const Transform& childTransform) {
    // A canvas replaces the incoming frame altogether, even when the object also has a UIRect.
    if (const Canvas* canvas = childTransform.gameObject().GetComponent<Canvas>()) {
        return {canvas->rect(), canvas->canvasToScreen()};
    }
    if (!child) return parent;
    const UiRect& p = parent.rect;
    const Vector2 areaMin{p.x + p.width * child->anchorMin.x, p.y + p.height * child->anchorMin.y};
    const Vector2 areaMax{p.x + p.width * child->anchorMax.x, p.y + p.height * child->anchorMax.y};
    const Vector2 area = areaMax - areaMin;
    // In an 800 by 600 parent, anchors 0 to 1 with a sizeDelta of -20 give 780 by 580. Equal
    // anchors make the area zero, so sizeDelta is then the whole size.
    const Vector2 size = area + child->sizeDelta;
    const Vector2 pivotAt{areaMin.x + area.x * child->pivot.x + child->anchoredPosition.x,
                          areaMin.y + area.y * child->pivot.y + child->anchoredPosition.y};
    const Vector3 scale = childTransform.localScale();
    Frame frame;
    frame.rect = {-child->pivot.x * size.x, -child->pivot.y * size.y, size.x, size.y};
    // Read from the right: scale, turn, then move to the pivot's place in the parent. The pivot is
    // the origin of the widget's space, so scale and turn leave it fixed.
    frame.toScreen = parent.toScreen * Affine2::Translation(pivotAt) *
                     Affine2::Rotation(ZAngle(childTransform)) * Affine2::Scale({scale.x, scale.y});
    return frame;
}

UIRect::Frame UIRect::ComputeFrame() const {
    const Transform* parentTransform = transform().parent();
    Frame parent{{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, {}};
    if (parentTransform && !gameObject().GetComponent<Canvas>()) {
        // Climb to the nearest ancestor with a UIRect or a Canvas.
        const Transform* t = parentTransform;
        // Ancestors with neither component are passed over, so their scale and rotation do not
        // affect the widget.
        while (t && !t->gameObject().GetComponent<UIRect>() && !t->gameObject().GetComponent<Canvas>())
            t = t->parent();
        if (t) {
            if (const UIRect* parentRect = t->gameObject().GetComponent<UIRect>())
                parent = parentRect->ComputeFrame();
            else
                parent = Place(parent, nullptr, *t);
        }
    }
    return Place(parent, this, transform());
}

// The corner order belongs to the widget's own space: after a half turn, corners[0] appears at the
// upper right.
void UIRect::GetScreenCorners(Vector2 corners[4]) const {
    const Frame f = ComputeFrame();
    corners[0] = f.toScreen.Apply({f.rect.x, f.rect.y});
    corners[1] = f.toScreen.Apply({f.rect.x, f.rect.yMax()});
    corners[2] = f.toScreen.Apply({f.rect.xMax(), f.rect.yMax()});
    corners[3] = f.toScreen.Apply({f.rect.xMax(), f.rect.y});
}

bool UIRect::ContainsScreenPoint(Vector2 screen) const {
    const Frame f = ComputeFrame();
    bool invertible = false;
    const Affine2 inverse = f.toScreen.Inverse(&invertible);
    // A widget scaled to zero has no inverse map and contains no point.
    return invertible && f.rect.Contains(inverse.Apply(screen));
}

Vector2 UIRect::ScreenToLocal(Vector2 screen) const {
    return ComputeFrame().toScreen.Inverse().Apply(screen);
}

// Pivot and anchoredPosition are kept, so a nonzero offset still shifts the stretched widget.
void UIRect::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
}

void UIRect::Reflect(TypeBuilder<UIRect>& t) {
    t.Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
}

}  // namespace hole
