/*
 * Turns the pointer's screen position into a ray through the main camera and casts it against the
 * physics volumes. Without a main camera Cast returns nothing, so its callers handle that case
 * just like a miss.
 */
#include "editor/EditorPointer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

std::optional<hole::Ray> EditorPointer::Ray() {
    const hole::Camera* camera = hole::Camera::main();
    if (!camera) return std::nullopt;
    return camera->ScreenPointToRay(hole::Input::mousePosition());
}

std::optional<hole::RaycastHit> EditorPointer::Cast(float maxDistance, std::uint32_t layers) {
    const std::optional<hole::Ray> ray = Ray();
    if (!ray) return std::nullopt;
    return hole::Physics::Raycast(*ray, maxDistance, layers, hole::QueryTriggerInteraction::Ignore);
}

bool EditorPointer::IsOverUi() {
    return hole::EventSystem::IsPointerOverGameObject();
}
