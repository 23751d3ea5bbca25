/*
 * Turns a mouse press into a selected object and labels that object on screen. HandlePointer
 * decides whether the press belongs to the overlays, asks Pick for an object and stores the answer
 * in Gizmos, from where DrawLabel reads it in the GUI pass. Pick tries object origins first and
 * falls back to a physics ray.
 */
#include "platform/render/OverlaySelection.h"

#include <imgui.h>

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Gizmos.h"
#include "platform/ui/GuiContext.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIRect.h"

namespace hole {
namespace {

struct Nearest {
    SceneObject* object = nullptr;
    // Starts at infinity so that the first candidate in reach is taken.
    float depth = std::numeric_limits<float>::infinity();
};

// Objects of the world (not widgets) whose origin is close to the pointer on screen.
void PickOrigins(SceneObject& object, const Camera& camera, Vector2 screen, Nearest& best) {
    // Returning here also skips the children of an inactive or destroyed object.
    if (object.IsDestroyed() || !object.activeInHierarchy()) return;
    // A widget cannot be picked itself, but its children are still searched below.
    if (!object.GetComponent<UIRect>()) {
        const Vector3 p = camera.WorldToScreenPoint(object.transform().position());
        const float dx = p.x - screen.x, dy = p.y - screen.y;
        // Points behind the camera are rejected by their depth. The distance is compared squared:
        // an offset of (6, 8) gives 100, which is still inside the radius of 10. Among origins in
        // reach the one nearest the camera wins, not the one nearest the pointer.
        if (p.z > 0.0f &&
            dx * dx + dy * dy <= OverlaySelection::kPickRadius * OverlaySelection::kPickRadius &&
            p.z < best.depth) {
            best = {&object, p.z};
        }
    }
    for (Transform* child : object.transform().children())
        PickOrigins(child->gameObject(), camera, screen, best);
}

}  // namespace

SceneObject* OverlaySelection::Pick(Vector2 screen) {
    Engine* engine = Engine::TryGet();
    Camera* camera = Camera::main();
    if (!engine || !camera) return nullptr;
    Nearest best;
    for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()}) {
        for (SceneObject* root : std::vector<SceneObject*>(scene->rootObjects()))
            PickOrigins(*root, *camera, screen, best);
    }
    // An origin in reach wins even over a collider that lies in front of it.
    if (best.object) return best.object;
    // The mask has all its bits set and triggers are included, so invisible trigger volumes can be
    // selected too.
    const std::optional<RaycastHit> hit = Physics::Raycast(
        camera->ScreenPointToRay(screen), Physics::kInfinity, ~0u, QueryTriggerInteraction::Collide);
    return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

void OverlaySelection::HandlePointer() {
    if (!Gizmos::enabled() || !Input::GetMouseButtonDown(0) || Input::touchCount() > 0) return;
    // A press on a window of the GUI pass (console, tools) belongs to that window.
    if (GuiContext* gui = GuiContext::current(); gui && gui->wantsPointer()) return;
    const Vector3 pointer = Input::mousePosition();
    // Pick returns null when nothing is hit, which clears the selection; the press is captured in
    // that case as well.
    Gizmos::SetSelected(Pick({pointer.x, pointer.y}));
    Input::CapturePrimary();
}

void OverlaySelection::DrawLabel() {
    SceneObject* selected = Gizmos::enabled() ? Gizmos::selected() : nullptr;
    if (!selected) return;
    const std::string text = "Selected: " + selected->name();
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    const ImVec2 at(12.0f, 12.0f);
    // The box leaves 6 pixels at the sides and 4 above and below: a text of 80 by 13 gets a box
    // from (6, 8) to (98, 29).
    draw.AddRectFilled(ImVec2(at.x - 6.0f, at.y - 4.0f), ImVec2(at.x + size.x + 6.0f, at.y + size.y + 4.0f),
                       IM_COL32(0, 0, 0, 170), 4.0f);
    draw.AddText(at, IM_COL32(255, 255, 255, 255), text.c_str());
}

}  // namespace hole
