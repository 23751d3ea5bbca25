#include "platform/render/RenderView.h"

#include <cmath>

namespace hole {

void RenderView::ComputeFrustum() {
    // The planes of clip space (-w <= x, y, z <= w) pulled back through projection · view: each is a
    // sum or difference of the matrix's fourth row and one other row.
    const glm::mat4 m = projection * view;
    const auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    planes_[0] = row(3) + row(0);
    planes_[1] = row(3) - row(0);
    planes_[2] = row(3) + row(1);
    planes_[3] = row(3) - row(1);
    planes_[4] = row(3) + row(2);
    planes_[5] = row(3) - row(2);
    depthRow_ = row(3);
    depthSlope_ =
        std::sqrt(depthRow_.x * depthRow_.x + depthRow_.y * depthRow_.y + depthRow_.z * depthRow_.z);
    // The view matrix is rigid, so the projection's vertical scale is the scale of world units.
    pixelsAtUnitDepth_ = std::abs(projection[1][1]) * pixelHeight * 0.5f;
    hasFrustum_ = true;
    for (glm::vec4& plane : planes_) {
        const float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
        // A degenerate matrix culls nothing rather than everything.
        if (!(length > 0.0f) || !std::isfinite(length)) {
            hasFrustum_ = false;
            return;
        }
        plane /= length;
    }
}

}  // namespace hole
