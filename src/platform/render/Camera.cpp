/*
 * Turns the camera's transform and lens settings into view and projection matrices, and maps
 * points between world, viewport and screen with them. The matrices are computed anew on every
 * call, so a change to the transform, a clip plane or the screen size shows in the next
 * projection. A static list, filled by OnEnable and emptied by Unlist, is what main() searches.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/render/TransformMatrix.h"

namespace hole {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* camera : enabled_) {
        if (camera->IsDestroyed() || !camera->isActiveAndEnabled()) continue;
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
        // The strict comparison lets the camera listed first win when depths are equal.
        if (!best || camera->depth < best->depth) best = camera;
    }
    return best;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

glm::mat4 Camera::viewMatrix() const {
    // The world is left-handed (+z forward); GL eye space looks down −z, so z flips.
    const Transform& t = transform();
    // Unit scale in place of the object's own keeps a scaled object from stretching the view.
    const glm::mat4 cameraToWorld = TrsMatrix(t.position(), t.rotation(), Vector3::One());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    // The planes are kept positive and apart, since equal planes would divide by zero: near 0
    // becomes 0.0001, and far ends at least 0.1% beyond near.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), nearPlane,
                            farPlane);
}

RenderView Camera::view() const {
    RenderView v;
    v.view = viewMatrix();
    v.projection = projectionMatrix();
    const Transform& t = transform();
    v.position = t.position();
    v.forward = t.forward();
    v.right = t.right();
    v.up = t.up();
    v.pixelHeight = static_cast<float>(pixelHeight());
    return v;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const glm::vec4 eye = viewMatrix() * glm::vec4(world.x, world.y, world.z, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // Maps pixels to -1..1: on a screen 800 wide, x = 600 gives 0.75 × 2 - 1 = 0.5.
    const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    const glm::mat4 inverseProjection = glm::inverse(projectionMatrix());
    glm::vec4 eye = inverseProjection * glm::vec4(ndcX, ndcY, -1.0f, 1.0f);
    eye /= eye.w;
    // Scale the near-plane point out to the asked distance along the view axis.
    const float scale = screen.z / -eye.z;
    const glm::vec4 eyePoint(eye.x * scale, eye.y * scale, eye.z * scale, 1.0f);
    const glm::vec4 world = glm::inverse(viewMatrix()) * eyePoint;
    return {world.x, world.y, world.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
    // Depths -1 and 1 are the near and far planes in GL clip space; unprojecting the pixel on both
    // gives two points on the ray.
    glm::vec4 nearPoint = inverse * glm::vec4(ndcX, ndcY, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const Vector3 origin{nearPoint.x, nearPoint.y, nearPoint.z};
    const Vector3 through{farPoint.x, farPoint.y, farPoint.z};
    return Ray{origin, (through - origin).Normalized()};
}

void Camera::OnEnable() {
    // The check keeps a camera listed once however often it is enabled.
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Camera::Unlist() {
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end());
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

}  // namespace hole
