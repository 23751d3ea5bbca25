/*
 * Draws a path as an editor overlay, reading the points from the MovePathEditor on the same object
 * and changing nothing there. OnDrawGizmos makes two passes over the segments, first lines and end
 * nodes, then the hole previews spaced along them. The gizmo colour is shared state, so it is set
 * ahead of the shapes that use it.
 */
#include "paths/PlayerPathGizmo.h"

#include "paths/MovePathEditor.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Gizmos.h"

using hole::Gizmos;
using hole::Vector3;

namespace {

// The two step fields are ranges: a step of 0 (a quality of 1) would never finish a curve.
auto InRange(float low, float high) {
    // An empty text means the value is accepted, and both limits count as inside. NaN fails both
    // comparisons and so gets the message. The limits are captured by value because the check
    // outlives this call.
    return [low, high](const float& value) -> std::string {
        if (value >= low && value <= high) return {};
        return "expected a value from " + hole::NumberText::Format(low) + " to " +
               hole::NumberText::Format(high);
    };
}

}  // namespace

void PlayerPathGizmo::OnDrawGizmos() {
    const MovePathEditor* path = GetComponent<MovePathEditor>();
    if (!path) return;
    const std::vector<MovePathEditor::MovePoint>& points = path->Positions;
    // Segment 0 starts where the path's object stands now: the overlay follows the designer's moves.
    auto segmentStart = [&](std::size_t i) {
        return i == 0 ? transform().position() : points[i - 1].EndPoint;
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        const MovePathEditor::MovePoint& point = points[i];
        const Vector3 start = segmentStart(i);
        if (EnableLines) {
            // Set again for each point, since the node colour below replaced it.
            Gizmos::SetColor(LineColor);
            if (!point.IsBezier) {
                Gizmos::DrawLine(start, point.EndPoint);
            } else {
                // Higher quality means a finer step: 0.99 gives about 0.01, while 0.1 gives 0.9
                // and samples only t = 0 and 0.9.
                const float step = 1.0f - СurveQuality;
                Vector3 previous = start;
                for (float t = 0.0f; t < 1.0f; t += step) {
                    const Vector3 vertex = point.GetNextBezierPoint(start, t);
                    Gizmos::DrawLine(previous, vertex);
                    previous = vertex;
                }
            }
        }
        Gizmos::SetColor(NodeColor);
        if (EnableNodes) Gizmos::DrawWireSphere(point.EndPoint, NodeSize);
    }
    Gizmos::SetColor(HolePreviewColor);
    if (!EnableHolePreview) return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 start = segmentStart(i);
        // A step of 0.25 puts spheres at t = 0, 0.25, 0.5 and 0.75; the segment's end is left to
        // the next segment's t = 0. HolePreviewSize is halved as a diameter, whereas NodeSize is
        // passed whole as a radius.
        for (float t = 0.0f; t < 1.0f; t += PreviewHoleStep)
            Gizmos::DrawWireSphere(points[i].GetNextPointWithLinear(start, t), HolePreviewSize * 0.5f);
    }
}

// Only the two fields that set a loop's step carry a range check.
void PlayerPathGizmo::Reflect(hole::TypeBuilder<PlayerPathGizmo>& t) {
    t.Field("EnableLines", &PlayerPathGizmo::EnableLines)
        .Field("LineColor", &PlayerPathGizmo::LineColor)
        .Field("СurveQuality", &PlayerPathGizmo::СurveQuality, InRange(0.1f, 0.99f))
        .Field("EnableNodes", &PlayerPathGizmo::EnableNodes)
        .Field("NodeColor", &PlayerPathGizmo::NodeColor)
        .Field("NodeSize", &PlayerPathGizmo::NodeSize)
        .Field("EnableHolePreview", &PlayerPathGizmo::EnableHolePreview)
        .Field("PreviewHoleStep", &PlayerPathGizmo::PreviewHoleStep, InRange(0.01f, 0.99f))
        .Field("HolePreviewColor", &PlayerPathGizmo::HolePreviewColor)
        .Field("HolePreviewSize", &PlayerPathGizmo::HolePreviewSize);
}
