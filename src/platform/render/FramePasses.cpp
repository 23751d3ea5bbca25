/*
 * Runs the frame steps that collect what is to be drawn: the renderers' draws and the gizmo lines,
 * plus the overlay switch. Both collecting loops skip objects that an earlier callback destroyed
 * or disabled, and make each callback through Engine::SafeCall.
 */
#include "platform/render/FramePasses.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Gizmos.h"
#include "platform/render/Renderable.h"
#include "platform/ui/Input.h"

namespace hole {

Camera* GatherScene(DrawList& list, RenderView& view) {
    // Cleared before the camera check, so that no old draws remain without a camera; view is then
    // left as it was.
    list.Clear();
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    view = camera->view();
    view.ComputeFrustum();
    // Renderers may be enabled or disabled by what they do here: walk a snapshot.
    const std::vector<Renderable*> renderers = Renderable::AllEnabled();
    for (Renderable* r : renderers) {
        if (r->IsDestroyed() || !r->isActiveAndEnabled()) continue;
        Engine::SafeCall(*r, "draw", [&] { r->CollectDraws(list, view); });
    }
    list.Finish();
    return camera;
}

void HandleOverlayKey() {
    if (Input::GetKeyDown(KeyCode::F1)) Gizmos::Toggle();
}

void RunGizmoPass() {
    // Runs with overlays off too, otherwise the lines of the last pass would stay.
    Gizmos::BeginPass();
    if (Gizmos::enabled()) {
        if (Engine* engine = Engine::TryGet()) {
            for (Component* c : engine->FindObjectsOfType<Component>()) {
                if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
                Engine::SafeCall(*c, "OnDrawGizmos", [&] { c->OnDrawGizmos(); });
            }
        }
    }
    Gizmos::EndPass();
}

}  // namespace hole
