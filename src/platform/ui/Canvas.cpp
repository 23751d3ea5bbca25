/*
 * Works out how many screen pixels one canvas unit covers, and keeps a shared list of enabled
 * canvases from which the roots are picked for drawing. Both rect() and canvasToScreen() derive
 * from scaleFactor(), so layout and drawing agree.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"

namespace hole {

float Canvas::scaleFactor() const {
    // At least 1, so that a zero or negative reference size cannot upset the divisions below.
    const float w = std::max(referenceResolution.x, 1.0f);
    const float h = std::max(referenceResolution.y, 1.0f);
    const float byWidth = static_cast<float>(Screen::width()) / w;
    const float byHeight = static_cast<float>(Screen::height()) / h;
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms gives equal weight to doubling and halving: factors 2 and 0.5 with t =
    // 0.5 give 1, where a plain average would give 1.25.
    return std::exp2(std::log2(byWidth) * (1.0f - t) + std::log2(byHeight) * t);
}

UiRect Canvas::rect() const {
    const float s = scaleFactor();
    return {0.0f, 0.0f, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Affine2 Canvas::canvasToScreen() const {
    const float s = scaleFactor();
    return Affine2::Scale({s, s});
}

std::vector<Canvas*> Canvas::RootsInOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : enabled_) {
        if (canvas->IsDestroyed() || !canvas->isActiveAndEnabled()) continue;
        const Transform* parent = canvas->transform().parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;
        roots.push_back(canvas);
    }
    // Stable, so canvases with equal sortingOrder keep their order in enabled_.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Canvas::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Canvas::Unlist() {
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end());
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace hole
