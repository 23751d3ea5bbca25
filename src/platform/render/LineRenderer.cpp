/*
 * Stores a point list and turns it into a camera-facing ribbon, one quad per segment, each time
 * draws are collected. The points are brought to world space first, then each gets a side vector,
 * and neighbouring quads share those vectors so that they meet without gaps.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/TransformMatrix.h"

namespace hole {

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the list; cast unclamped, it would become a huge size.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::Zero();
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::CollectDraws(DrawList& list, const RenderView& view) {
    if (positions_.size() < 2 || width <= 0.0f) return;
    std::vector<Vector3> points;
    points.reserve(positions_.size() + 1);
    const glm::mat4 model = useWorldSpace ? glm::mat4(1.0f) : WorldMatrix();
    // Local points become world points before the sides are added, so width is in world units
    // whatever the object's scale.
    for (const Vector3& p : positions_) points.push_back(useWorldSpace ? p : TransformPoint(model, p));
    if (loop) points.push_back(points.front());

    // Each point's side vector: across the line and across the view, averaged over its segments.
    const std::size_t n = points.size();
    std::vector<Vector3> sides(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 along;
        if (i > 0) along += (points[i] - points[i - 1]).Normalized();
        if (i + 1 < n) along += (points[i + 1] - points[i]).Normalized();
        Vector3 side = Vector3::Cross(along, points[i] - view.position).Normalized();
        // The cross product vanishes when the line runs straight at the camera or doubles back on
        // itself; the view's right axis still gives the ribbon a width there.
        if (side == Vector3::Zero()) side = view.right;
        sides[i] = side * (width * 0.5f);
    }
    Geometry& geometry = list.NewGeometry();
    Vector3 centre;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vector3 corners[4] = {points[i] - sides[i], points[i + 1] - sides[i + 1],
                                    points[i + 1] + sides[i + 1], points[i] + sides[i]};
        geometry.AddQuad(corners, color);
        centre += points[i];
    }
    // Averages the n - 1 segment starts, so a loop's repeated first point counts once.
    centre = centre / static_cast<float>(n - 1);

    static const Material unlit = [] {
        Material m;
        m.lit = false;
        return m;
    }();
    list.AddGeometry(geometry, sharedMaterial() ? *sharedMaterial() : unlit, maskRole(), view.Depth(centre));
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("positions", &LineRenderer::positions_);
}

}  // namespace hole
