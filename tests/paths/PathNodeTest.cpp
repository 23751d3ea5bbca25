/*
 * Checks the blocks a PathNode generates along the link to its next node, and the lines it draws
 * in the gizmo overlay. Link builds a scene of two nodes, a curve marker and a block template; a
 * test then reads the blocks from the node's children, or the drawn lines through Overlay. Link
 * overwrites the list in created, so a test that builds several scenes destroys the old objects
 * and steps a frame before it calls Link again.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "paths/PathNode.h"
#include "paths/PathTestTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FramePasses.h"
#include "platform/render/Gizmos.h"
#include "support/EngineFixture.h"

using hole::Gizmos;
using hole::Vector3;

namespace {

class PathNodeTest : public hole::test::EngineFixture {
protected:
    PathNodeTest() { pathtest::RegisterTypes(); }
    // Gizmos keeps its selection and its switch in static state that outlives the fixture. Without
    // this reset a later test could start with overlays on or with a stale selection.
    ~PathNodeTest() override {
        Gizmos::SetSelected(nullptr);
        Gizmos::SetEnabled(false);
    }

    // Node "A" at `from` linked to node "B" at `to` (through the marker "Sub" at `sub` for a curve);
    // the block template is a turned, inactive object of the same file.
    PathNode& Link(Vector3 from, Vector3 to, int type, float step, Vector3 sub = {}, bool withSub = true) {
        // Writes a vector as a JSON array: {4, 0, 0} becomes [4, 0, 0].
        auto v = [](Vector3 p) {
            std::ostringstream text;
            text << '[' << p.x << ", " << p.y << ", " << p.z << ']';
            return text.str();
        };
        std::ostringstream json;
        // Node A names objects 2, 3 and 4, which follow later in the same text. Without withSub
        // the reference is null although the Sub object is still made. B has no nextNode and so
        // ends the chain.
        json
            << R"({"objects": [{"id": 1, "name": "A", "position": )" << v(from)
            << R"(, "components": [{"type": "PathNode", "nextNode": 2, "PathType": )" << type
            << R"(, "BezierSubNode": )" << (withSub ? "3" : "null") << R"(, "cubes": 4, "GenerateRange": )"
            << step << R"(}]}, {"id": 2, "name": "B", "position": )" << v(to)
            << R"(, "components": [{"type": "PathNode"}]}, {"id": 3, "name": "Sub", "position": )" << v(sub)
            << R"(}, {"id": 4, "name": "Block", "active": false, "rotation": [0, 45, 0], "position": [9, 9, 9]}]})";
        created = LoadJson(json.str());
        return *created[0]->GetComponent<PathNode>();
    }

    static std::vector<Vector3> BlockPositions(const PathNode& node) {
        std::vector<Vector3> positions;
        for (hole::Transform* child : node.transform().children()) positions.push_back(child->position());
        return positions;
    }

    // The lines are returned by value, so a list taken earlier is not changed by the next pass.
    static std::vector<Gizmos::Line> Overlay() {
        Gizmos::SetEnabled(true);
        hole::RunGizmoPass();
        return Gizmos::lines();
    }

    std::vector<hole::SceneObject*> created;
};

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(PathNodeTest, GenBlocksFillsTheLinkUpToButNotIncludingTheNextNode) {
    struct Case {
        const char* what;
        int type;
        float step;
        std::vector<Vector3> expected;
    };
    // The straight cases place a block at 0, 0.25, 0.5 and 0.75 of 4 units; 1 is left out, as the
    // next node stands there. Halfway along the curve the weights are 0.25, 0.5 and 0.25, so x is
    // 0.5 * 2 + 0.25 * 4 = 2 and z is 0.5 * 2 = 1. A step of zero or less could never reach the
    // end, and must give no blocks.
    const Case cases[] = {
        {"straight, 0.25", 0, 0.25f, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        {"Bezier, 0.5", 1, 0.5f, {{0, 0, 0}, {2, 0, 1}}},
        {"no step", 0, 0.0f, {}},
        {"negative step", 0, -0.5f, {}},
    };
    for (const Case& c : cases) {
        PathNode& node = Link({0, 0, 0}, {4, 0, 0}, c.type, c.step, {2, 0, 2});
        node.GenerateBlocks();
        const std::vector<Vector3> blocks = BlockPositions(node);
        ASSERT_EQ(blocks.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < blocks.size(); ++i) ExpectNear(blocks[i], c.expected[i], c.what);
        for (hole::Transform* child : node.transform().children()) {
            EXPECT_EQ(child->gameObject().name(), "Block") << c.what;
            EXPECT_TRUE(child->gameObject().activeSelf() == false) << "copies keep the template's flags";
            EXPECT_NEAR(child->eulerAngles().y, 45.0f, 1e-3f) << "the template's rotation";
        }
        // The next case builds the same ids and names again, so the old objects, with the blocks
        // under node A, are cleared away first.
        for (hole::SceneObject* object : created) hole::Destroy(object);
        StepFrames(1);
    }
}

TEST_F(PathNodeTest, TheStepIsAddedUpInFloatsAndRunningTwiceDoublesTheBlocks) {
    // 0.1 added ten times in 32-bit floats passes 1 (1.0000001): ten blocks, where a step of 0.1 in
    // doubles gives eleven; 0.04f added up in floats reaches 1 after 25 steps, in doubles after 26.
    const std::pair<float, std::size_t> cases[] = {{0.1f, 10}, {0.04f, 25}, {0.01f, 101}};
    // For 0.01 the float sum after 100 additions still falls just short of 1, so a 101st block is
    // placed almost on the next node.
    for (const auto& [step, count] : cases) {
        PathNode& node = Link({0, 0, 0}, {10, 0, 0}, 0, step);
        node.GenerateBlocks();
        EXPECT_EQ(node.transform().children().size(), count) << step;
        node.GenerateBlocks();
        EXPECT_EQ(node.transform().children().size(), 2 * count) << "earlier blocks are not removed";
        for (hole::SceneObject* object : created) hole::Destroy(object);
        StepFrames(1);
    }
}

TEST_F(PathNodeTest, ALinkWithoutItsEndsMakesNothing) {
    PathNode& curve = Link({0, 0, 0}, {4, 0, 0}, 1, 0.5f, {}, false);
    curve.GenerateBlocks();
    EXPECT_TRUE(curve.transform().children().empty()) << "a curve without its control marker";
    PathNode& last = *created[1]->GetComponent<PathNode>();
    // The last node gets a valid step and a block template, so that the missing next node is all
    // that keeps it from making blocks.
    last.GenerateRange = 0.5f;
    last.cubes = curve.cubes;
    last.GenerateBlocks();
    EXPECT_TRUE(last.transform().children().empty()) << "the chain's last node";
}

TEST_F(PathNodeTest, OverlayDrawsTheLinkAndWhenSelectedItsEnds) {
    constexpr std::size_t kSphere = 96;  // three circles of 32 lines
    {
        Link({0, 0, 0}, {4, 0, 0}, 0, 0.25f);
        const auto lines = Overlay();
        ASSERT_EQ(lines.size(), 1u) << "one straight line; the chain's last node draws nothing";
        ExpectNear(lines[0].from, {0, 0, 0}, "from the node");
        ExpectNear(lines[0].to, {4, 0, 0}, "to the next node");

        Gizmos::SetSelected(created[0]);
        const auto selected = Overlay();
        // Indexes 0 to 95 are the sphere at A, 96 is the link and 97 to 192 are the sphere at B,
        // 193 lines in all. A sphere's first line starts at its centre plus the radius along x,
        // hence 4.1 for B.
        ASSERT_EQ(selected.size(), kSphere + 1 + kSphere) << "sphere, link, sphere";
        ExpectNear(selected[kSphere].from, {0, 0, 0}, "the link between the spheres");
        ExpectNear(selected[kSphere + 1].from, {4.1f, 0, 0}, "the last sphere, radius 0.1, at B");
        ExpectNear(selected[0].from, {0.1f, 0, 0}, "the first sphere at A");
        Gizmos::SetSelected(created[1]);
        EXPECT_EQ(Overlay().size(), 1u) << "a selected last node adds nothing";
        Gizmos::SetSelected(nullptr);
        // A node left alive would draw its link in the next block's pass as well and upset the
        // line counts.
        for (hole::SceneObject* object : created) hole::Destroy(object);
        StepFrames(1);
    }
    {
        Link({0, 0, 0}, {4, 0, 0}, 1, 0.5f, {2, 0, 2});
        const auto lines = Overlay();
        // A line runs to each vertex from the one before it, and to the first from itself, which
        // makes 101; the closing line is the 102nd. The GenerateRange of 0.5 sets the spacing of
        // blocks, not this grid.
        ASSERT_EQ(lines.size(), 102u) << "101 grid vertices and the closing line to the next node";
        ExpectNear(lines.front().from, lines.front().to, "the first line has no length");
        ExpectNear(lines.back().to, {4, 0, 0}, "the last line ends at the next node");
        for (hole::SceneObject* object : created) hole::Destroy(object);
        StepFrames(1);
    }
    {
        Link({0, 0, 0}, {4, 0, 0}, 1, 0.5f, {}, false);
        EXPECT_TRUE(Overlay().empty()) << "a curve without its control marker";
        Gizmos::SetSelected(created[0]);
        EXPECT_EQ(Overlay().size(), 2 * kSphere) << "selected: only the two spheres";
    }
}

}  // namespace
