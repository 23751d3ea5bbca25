/*
 * Collects overlay shapes as coloured lines in static state, and tracks the selected object by a
 * raw pointer and its lifetime record. Both wire shapes break down into DrawLine, which appends
 * only between BeginPass and EndPass.
 */
#include "platform/render/Gizmos.h"

#include "platform/core/SceneObject.h"

#include <cmath>
#include <numbers>

namespace hole {

std::shared_ptr<Lifetime> Gizmos::selectedLifetime_;

SceneObject* Gizmos::selected() {
    // The alive flag is read from the shared record before selected_ is dereferenced, because the
    // object may already be gone.
    if (!selected_ || !selectedLifetime_ || !selectedLifetime_->alive || selected_->IsDestroyed())
        return nullptr;
    return selected_;
}

void Gizmos::SetSelected(SceneObject* object) {
    selected_ = object;
    selectedLifetime_ = object ? object->lifetime() : nullptr;
}

void Gizmos::BeginPass() {
    lines_.clear();
    color_ = Color::White();
    inPass_ = true;
}

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
    if (!inPass_) return;
    lines_.push_back({from, to, color_});
}

void Gizmos::DrawWireSphere(Vector3 centre, float radius) {
    constexpr int kSegments = 32;
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 previous;
        // 33 points give 32 lines: the first only sets previous, the last closes the circle.
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
            const float c = std::cos(a) * radius, s = std::sin(a) * radius;
            const Vector3 offset = axis == 0   ? Vector3{c, s, 0.0f}
                                   : axis == 1 ? Vector3{c, 0.0f, s}
                                               : Vector3{0.0f, c, s};
            const Vector3 point = centre + offset;
            if (i > 0) DrawLine(previous, point);
            previous = point;
        }
    }
}

void Gizmos::DrawWireCube(Vector3 centre, Vector3 size) {
    const Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of i choose the side in x, y and z: corner 5 is +x, -y, +z.
    auto corner = [&](int i) {
        return centre + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    };
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            // Drawing only from the end whose bit is clear gives each edge once, 12 lines instead
            // of 24.
            if (!(i & bit)) DrawLine(corner(i), corner(i | bit));
        }
    }
}

}  // namespace hole
