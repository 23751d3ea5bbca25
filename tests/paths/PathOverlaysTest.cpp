/*
 * Checks what the path components draw in the gizmo overlay: the level's frame, the hole's path
 * with its nodes and preview, and the marks of a selected orbiter or follower. A test loads its
 * objects, sets flags or the selection, and compares the lines that Overlay returns from one gizmo
 * pass, by index and so in drawing order. One test differs and checks that the loader refuses a
 * value out of range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paths/MovePath.h"
#include "paths/PathTestTypes.h"
#include "paths/PlayerPathGizmo.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FramePasses.h"
#include "platform/render/Gizmos.h"
#include "support/EngineFixture.h"

using hole::Color;
using hole::Gizmos;
using hole::Vector3;

namespace {

class PathOverlaysTest : public hole::test::EngineFixture {
protected:
    PathOverlaysTest() { pathtest::RegisterTypes(); }
    // The destructor also runs when an ASSERT has ended the test early, so selection and switch
    // are put back in that case too.
    ~PathOverlaysTest() override {
        Gizmos::SetSelected(nullptr);
        Gizmos::SetEnabled(false);
    }
    // With on false the pass still runs, so an empty list shows that the switch works and not that
    // the pass was left out.
    static std::vector<Gizmos::Line> Overlay(bool on = true) {
        Gizmos::SetEnabled(on);
        hole::RunGizmoPass();
        return Gizmos::lines();
    }
};

bool Near(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b) < 1e-4f;
}

TEST_F(PathOverlaysTest, LevelFrameIsABoxOfHeightOneAroundTheLevelRoot) {
    // The root is turned by 30 degrees, yet the corners expected below lie along the world axes:
    // the frame follows the root's position but not its rotation.
    auto created = LoadJson(R"({"objects": [{"name": "Level", "position": [10, 0, 0], "rotation": [0, 30, 0],
        "components": [{"type": "MovePath", "DrawLevelFrame": true, "GizmosFrameColor": [0, 1, 1, 1]}]}]})");
    const auto lines = Overlay();
    ASSERT_EQ(lines.size(), 12u);
    // With the root at x 10 the frame runs from x 3.33 to 16.67 and from z -8.33 to 8.33.
    const float left = 10.0f - 6.666667f, right = 10.0f + 6.666667f, near = -8.33333f, far = 8.33333f;
    const Vector3 p1{left, 0, far}, p2{right, 0, far}, p3{right, 0, near}, p4{left, 0, near};
    const Vector3 up{0, 1, 0};
    // The edges come in a fixed order: the bottom ring, the four uprights, then the top ring. Both
    // ends are compared in order, so an edge drawn the other way round would fail as well.
    const Vector3 expected[12][2] = {{p1, p2},           {p2, p3},           {p3, p4},
                                     {p4, p1},           {p1, p1 + up},      {p2, p2 + up},
                                     {p3, p3 + up},      {p4, p4 + up},      {p1 + up, p2 + up},
                                     {p2 + up, p3 + up}, {p3 + up, p4 + up}, {p4 + up, p1 + up}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(Near(lines[i].from, expected[i][0]) && Near(lines[i].to, expected[i][1])) << "edge " << i;
        EXPECT_EQ(lines[i].color, Color(0, 1, 1, 1));
    }

    created[0]->GetComponent<MovePath>()->DrawLevelFrame = false;
    EXPECT_TRUE(Overlay().empty());
    created[0]->GetComponent<MovePath>()->DrawLevelFrame = true;
    EXPECT_TRUE(Overlay(false).empty()) << "nothing while overlays are off";
}

TEST_F(PathOverlaysTest, HolePathDrawsLinesNodesAndThePreviewFromTheObjectsPositionNow) {
    auto created = LoadJson(R"({"objects": [{"name": "PlayerPath", "position": [0, 0, 0], "components": [
        {"type": "MovePathEditor", "Positions": [
           {"EndPoint": [0, 0, 4]},
           {"EndPoint": [4, 0, 8], "IsBezier": true, "BezierHelper": [0, 0, 8]}]},
        {"type": "PlayerPathGizmo", "EnableLines": true, "LineColor": [1, 1, 0, 1], "СurveQuality": 0.9}]}]})");
    hole::SceneObject& path = *created[0];
    path.transform().SetPosition({1, 0, 0});  // moved after creation: segment 0 starts here now
    auto lines = Overlay();
    ASSERT_EQ(lines.size(), 11u) << "one straight line and ten for the curve at a quality of 0.9";
    // Moving the object shifts the start of the path alone; the end points keep their stored
    // coordinates, so segment 0 now runs aslant from x 1 to x 0.
    EXPECT_TRUE(Near(lines[0].from, {1, 0, 0}) && Near(lines[0].to, {0, 0, 4}));
    EXPECT_TRUE(Near(lines[1].from, {0, 0, 4}) && Near(lines[1].to, {0, 0, 4})) << "the first has no length";
    EXPECT_GT(Vector3::Distance(lines[10].to, {4, 0, 8}), 0.05f) << "the curve does not close to its end";
    EXPECT_TRUE(
        std::all_of(lines.begin(), lines.end(), [](auto& l) { return l.color == Color(1, 1, 0, 1); }));

    auto& gizmo = *path.GetComponent<PlayerPathGizmo>();
    // The flags are switched one at a time, so that each list holds a single kind of drawing.
    gizmo.EnableLines = false;
    gizmo.EnableNodes = true;
    lines = Overlay();
    // Two points give 2 * 96 = 192 lines; the start of the path gets no sphere of its own.
    ASSERT_EQ(lines.size(), 2u * 96u) << "a sphere at each point's end";
    EXPECT_TRUE(Near(lines[0].from, {0.1f, 0, 4})) << "radius NodeSize 0.1 around the first end";
    EXPECT_EQ(lines[0].color, Color::Red());

    gizmo.EnableNodes = false;
    gizmo.EnableHolePreview = true;
    lines = Overlay();
    ASSERT_EQ(lines.size(), 2u * 10u * 96u) << "ten spheres a segment for a step of 0.1";
    // The JSON sets no size or colour for nodes and preview, so these numbers are the component's
    // defaults, and changing a default means changing this test. The start is at x 1, so the first
    // line begins at x 2.6.
    EXPECT_TRUE(Near(lines[0].from, {1.0f + 1.6f, 0, 0})) << "radius HolePreviewSize / 2 at the start";
    EXPECT_EQ(lines[0].color, Color::Green());
}

TEST_F(PathOverlaysTest, ACurveQualityOutsideItsRangeIsRefusedAtLoad) {
    // One value lies above the allowed range and one below it. The field's first letter is the
    // Cyrillic Es, not a Latin C, so the name must be copied and not retyped.
    for (const char* quality : {"1", "0.05"}) {
        try {
            LoadJson(
                R"({"objects": [{"name": "P", "components": [{"type": "PlayerPathGizmo", "СurveQuality": )" +
                std::string(quality) + "}]}]}");
            ADD_FAILURE() << quality << " was accepted";
        } catch (const hole::LoadError& e) {
            // The message has to name the field, so that a load refused for some other reason does
            // not pass.
            EXPECT_NE(std::string(e.what()).find("field 'СurveQuality'"), std::string::npos) << e.what();
        }
    }
}

TEST_F(PathOverlaysTest, PivotAndFollowOffsetShowOnlyWhileSelected) {
    auto created = LoadJson(R"({"objects": [
        {"name": "Orbiter", "components": [{"type": "MovingRound", "Pivvot": [2, 0, 3]}]},
        {"name": "Rig", "position": [0, 10, -6], "components": [{"type": "FollowPosition", "offset": [0, 10, -6]}]}]})");
    EXPECT_TRUE(Overlay().empty());
    Gizmos::SetSelected(created[0]);
    auto lines = Overlay();
    ASSERT_EQ(lines.size(), 96u);
    EXPECT_TRUE(Near(lines[0].from, {2.1f, 0, 3}));
    EXPECT_EQ(lines[0].color, Color::Red());
    Gizmos::SetSelected(created[1]);
    lines = Overlay();
    ASSERT_EQ(lines.size(), 1u);
    // The line leads from the rig to its position minus the offset: (0, 10, -6) - (0, 10, -6)
    // gives the origin.
    EXPECT_TRUE(Near(lines[0].from, {0, 10, -6}) && Near(lines[0].to, {0, 0, 0}))
        << "where the target stands";
    EXPECT_EQ(lines[0].color, Color(1, 0, 1, 1));
    hole::Destroy(created[1]);
    StepFrames(1);
    EXPECT_EQ(Gizmos::selected(), nullptr) << "a destroyed object is no longer selected";
}

}  // namespace
