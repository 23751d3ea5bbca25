#include "paths/PathNode.h"

#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Gizmos.h"

using hole::Vector3;

Vector3 PathNode::CalculateBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
}

Vector3 PathNode::CalculateLinePoint(float t, Vector3 p0, Vector3 p2) {
    return p0 * (1.0f - t) + p2 * t;
}

Vector3 PathNode::GetNextBezierPoint(float t) const {
    return CalculateBezierPoint(t, transform().position(), BezierSubNode->transform().position(),
                                nextNode->transform().position());
}

Vector3 PathNode::GetNextLinePoint(float t) const {
    return CalculateLinePoint(t, transform().position(), nextNode->transform().position());
}

void PathNode::GenerateBlocks() {
    if (GenerateRange <= 0.0f) return;
    // Only a node with a link can be filled (and a curve needs its control marker); the tools say
    // which node was skipped.
    if (!nextNode || (PathType == Type::Bezier && !BezierSubNode) || !cubes.IsSet()) return;
    // The step is added up in 32-bit floats: 0.1 gives ten blocks (in doubles it would be eleven).
    float t = 0.0f;
    do {
        // Positions are read again for every block: the copy may carry hooks that move things.
        const Vector3 position = PathType == Type::Bezier ? GetNextBezierPoint(t) : GetNextLinePoint(t);
        hole::SceneObject* block = hole::Instantiate(cubes);
        if (!block) break;
        block->transform().SetPosition(position);
        block->transform().SetParent(&transform(), true);
        t += GenerateRange;
    } while (t < 1.0f);
}

void PathNode::DrawLink() const {
    const Vector3 from = transform().position();
    const Vector3 to = nextNode->transform().position();
    if (PathType == Type::Line) {
        hole::Gizmos::DrawLine(from, to);
        return;
    }
    if (!BezierSubNode) return;
    const Vector3 control = BezierSubNode->transform().position();
    Vector3 previous = from;
    for (float t = 0.0f; t < 1.0f; t += 0.01f) {
        const Vector3 vertex = CalculateBezierPoint(t, from, control, to);
        hole::Gizmos::DrawLine(previous, vertex);
        previous = vertex;
    }
    hole::Gizmos::DrawLine(previous, to);
}

void PathNode::OnDrawGizmos() {
    // A selected node draws its link in OnDrawGizmosSelected, between its two end spheres.
    if (!nextNode || hole::Gizmos::IsSelected(gameObject())) return;
    DrawLink();
}

void PathNode::OnDrawGizmosSelected() {
    if (!nextNode) return;
    hole::Gizmos::DrawWireSphere(transform().position(), 0.1f);
    DrawLink();
    hole::Gizmos::DrawWireSphere(nextNode->transform().position(), 0.1f);
}

void PathNode::Reflect(hole::TypeBuilder<PathNode>& t) {
    t.Field("nextNode", &PathNode::nextNode)
        .Field("PathType", &PathNode::PathType)
        .Field("BezierSubNode", &PathNode::BezierSubNode)
        .Field("cubes", &PathNode::cubes)
        .Field("GenerateRange", &PathNode::GenerateRange);
    // "Gen Blocks" in the designers' menus.
    t.Method("GenerateBlocks", &PathNode::GenerateBlocks);
}
