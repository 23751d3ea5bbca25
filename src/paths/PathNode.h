#pragma once
// PathNode: a level-authoring aid. Marker objects chained by `nextNode` mark a route; each link runs
// from a node to its next one, straight or as a quadratic Bezier curve through the marker
// `BezierSubNode`. The designer command "Gen Blocks" fills a node's own link with copies of the block
// template `cubes`, one every `GenerateRange` of the curve parameter, so rows and arcs of blocks are
// laid out quickly. Nothing in the running game reads the nodes; the level tool runs the command on
// level files, and the overlays show the links.

#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class PathNode : public hole::Component {
public:
    enum class Type { Line = 0, Bezier = 1 };

    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<PathNode> nextNode;                // the link runs to it; the last node has none
    Type PathType = Type::Line;                  // shape of the link
    hole::Ref<hole::SceneObject> BezierSubNode;  // control point of a Bezier link
    hole::TemplateRef cubes;                     // the block template ("CubeGen Settings")
    float GenerateRange = 0.0f;                  // parameter step between two blocks (0.1: ten a link)

    // --- curve formulas (t not clamped) -----------------------------------------------------------
    static hole::Vector3 CalculateBezierPoint(float t, hole::Vector3 p0, hole::Vector3 p1, hole::Vector3 p2);
    static hole::Vector3 CalculateLinePoint(float t, hole::Vector3 p0, hole::Vector3 p2);
    // The link's point at t, from this node's, the control marker's and the next node's positions now.
    hole::Vector3 GetNextBezierPoint(float t) const;
    hole::Vector3 GetNextLinePoint(float t) const;

    // --- designer command "Gen Blocks" --------------------------------------------------------------
    // Places a copy of `cubes` at t = 0, GenerateRange, 2 GenerateRange ... while t < 1 (t added up in
    // 32-bit floats), each a child of this node; earlier blocks stay. Makes nothing for a step of 0
    // or less, or a link without its next node (or a curve without its control marker).
    void GenerateBlocks();

    // --- overlays -----------------------------------------------------------------------------------
    // The link, always; with the node selected also a small sphere at each end.
    void OnDrawGizmos() override;
    void OnDrawGizmosSelected() override;

    static void Reflect(hole::TypeBuilder<PathNode>& t);

private:
    void DrawLink() const;
};
