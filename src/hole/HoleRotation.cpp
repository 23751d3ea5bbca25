/*
 * Copies the debug panel's turn value and colours onto the ring each physics step, overwriting
 * colours set elsewhere on those materials. The turn and the two paints are independent: a missing
 * field or renderer skips just its own part.
 */
#include "hole/HoleRotation.h"

#include "debug/DebugField.h"
#include "debug/DebugPanel.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderable.h"

namespace {

void Paint(hole::Renderable* renderer, hole::Color color) {
    if (!renderer) return;
    if (const hole::MaterialRef& own = renderer->material()) own->color = color;
}

}  // namespace

void HoleRotation::Reflect(hole::TypeBuilder<HoleRotation>& t) {
    t.Field("Speed", &HoleRotation::Speed)
        .Field("RenderFirst", &HoleRotation::RenderFirst)
        .Field("RenderSecond", &HoleRotation::RenderSecond);
}

void HoleRotation::FixedUpdate() {
    DebugPanel* panel = DebugPanel::Instance.get();
    if (!panel) return;
    if (const DebugField* turn = panel->HoleRotationItSelf.get()) {
        // Not scaled by time: a value of 2 at 50 steps a second makes 100 degrees a second.
        transform().Rotate(hole::Vector3::Down(), turn->GetValue(), hole::Space::Self);
    }
    Paint(RenderFirst.get(), panel->FirstColor);
    Paint(RenderSecond.get(), panel->SecondColor);
}
