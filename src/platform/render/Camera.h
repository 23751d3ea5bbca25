#pragma once
// A perspective camera looking along its object's forward (+z) axis.
//
// Screen points are in drawable pixels with the origin at the bottom-left corner (y up), the same
// convention as Input::mousePosition. A screen point's z is a distance from the camera along its
// forward axis. The screen size is Screen::width()×height(), so projections work headless too.

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"  // Ray
#include "platform/core/Vector.h"
#include "platform/render/RenderView.h"

namespace hole {

class Camera : public Component {
public:
    ~Camera() override { Unlist(); }

    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth; the main camera is the one tagged "MainCamera", else the
    // enabled camera of the lowest depth.
    float depth = 0.0f;

    // The main camera, or nullptr when none is enabled.
    static Camera* main();
    static const std::vector<Camera*>& AllEnabled() { return enabled_; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // --- projections ----------------------------------------------------------------------------
    // World point → screen pixels (x, y) and distance in front of the camera (z; negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // World point → viewport (0..1 across the screen, z as above).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // Screen pixels (x, y) at distance z in front of the camera → world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through a screen point (z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f}); }

    // --- matrices (OpenGL conventions: the view looks down −z) -----------------------------------
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    RenderView view() const;

    void OnEnable() override;
    void OnDisable() override { Unlist(); }
    void OnDestroy() override { Unlist(); }
    static void Reflect(TypeBuilder<Camera>& t);

private:
    void Unlist();
    static inline std::vector<Camera*> enabled_;
};

}  // namespace hole
