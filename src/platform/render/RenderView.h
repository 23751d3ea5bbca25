#pragma once
// The camera a frame is drawn from, as renderers need it to build camera-facing geometry.

#include <limits>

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
    float pixelHeight = 0.0f;  // of the viewport; 0 when unknown

    // Distance along the view direction (for sorting transparent draws far to near).
    float Depth(Vector3 world) const { return Vector3::Dot(world - position, forward); }

    // Takes the six planes of the view volume from projection · view, and how the projection scales
    // things with depth. Until it is called, every sphere counts as visible and every mesh is drawn
    // in full detail.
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
    // The most pixels one world unit spans anywhere within a world-space sphere; infinite when the
    // sphere reaches the camera's plane or the view's pixel size is unknown.
    float PixelsPerUnit(Vector3 center, float radius) const {
        const float w =
            depthRow_.x * center.x + depthRow_.y * center.y + depthRow_.z * center.z + depthRow_.w;
        // The nearest point of the sphere, where things look largest; an orthographic view's row
        // has no slope and every point is equally near.
        const float nearest = w - radius * depthSlope_;
        if (!(pixelsAtUnitDepth_ > 0.0f) || !(nearest > 1e-6f)) return std::numeric_limits<float>::infinity();
        return pixelsAtUnitDepth_ / nearest;
    }

private:
    glm::vec4 planes_[6]{};
    bool hasFrustum_ = false;
    // Clip-space w (the perspective divisor) as a function of the world position, its slope, and
    // the pixels a unit spans where w is 1.
    glm::vec4 depthRow_{0.0f, 0.0f, 0.0f, 1.0f};
    float depthSlope_ = 0.0f;
    float pixelsAtUnitDepth_ = 0.0f;
};

}  // namespace hole
