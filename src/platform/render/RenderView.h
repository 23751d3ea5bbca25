#pragma once
// The camera a frame is drawn from, as renderers need it to build camera-facing geometry.

#include <glm/mat4x4.hpp>

#include "platform/core/Vector.h"

namespace hole {

struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vector3 position;
    Vector3 forward = Vector3::Forward();
    Vector3 right = Vector3::Right();
    Vector3 up = Vector3::Up();

    // Distance along the view direction (for sorting transparent draws far to near).
    float Depth(Vector3 world) const { return Vector3::Dot(world - position, forward); }

    // Takes the six planes of the view volume from projection · view. Until it is called, every
    // sphere counts as visible.
    void ComputeFrustum();
    // Whether a world-space sphere may be seen: false only when it lies wholly outside one plane.
    // Asked of every renderer in every frame, so it is inline.
    bool SphereVisible(Vector3 center, float radius) const {
        if (!hasFrustum_) return true;
        for (const glm::vec4& plane : planes_) {
            if (plane.x * center.x + plane.y * center.y + plane.z * center.z + plane.w < -radius)
                return false;
        }
        return true;
    }

private:
    glm::vec4 planes_[6]{};
    bool hasFrustum_ = false;
};

}  // namespace hole
