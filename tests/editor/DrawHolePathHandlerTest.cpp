/*
 * Drives the path-drawing tool with injected mouse input and checks the points it records, the
 * line that shows them and the tool's armed state. In the stroke tests a click on the path button
 * arms the tool and empties the list, a press and moves add points, and the release disarms the
 * tool and brings the palette back. The points sit in one static list that the line, the undo and
 * the tests all read, so a test may also fill it directly.
 */
#include <gtest/gtest.h>

#include "debug/SwitchDebug.h"
#include "editor/DrawHolePathButton.h"
#include "editor/DrawHolePathHandler.h"
#include "editor/EditorToolsFixture.h"
#include "editor/UndoHandler.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Button.h"

namespace {

using editortest::Vector3;

// The hole path tool with its line, its start button and the palette's switch (open at the start),
// plus a raised block on layer 10 that the stroke's ray must look through.
class DrawHolePathHandlerTest : public editortest::EditorToolsFixture {
protected:
    // The ids tie the objects together: the path button names component 1, the switch, and the
    // switch names object 2, the palette. Toggling the switch once here puts it on, so the first
    // click on the path button turns it off.
    DrawHolePathHandlerTest() {
        Load(R"({"objects": [
          {"name": "HolePath", "components": [{"type": "LineRenderer"}, {"type": "DrawHolePathHandler"}]},
          {"name": "PaletteSwitch", "components": [{"type": "SwitchDebug", "id": 1, "DebugPanel": 2}]},
          {"id": 2, "name": "Palette"},
          {"name": "PathButton", "components": [{"type": "Button"}, {"type": "DrawHolePathButton", "SwitchDebug": 1}]},
          {"name": "Block", "layer": 10, "position": [4, 1, 4], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}]})");
        StepFrames(1);
        palette().SwitchBool();
        EXPECT_TRUE(palette().isDebugEnabled);
    }
    SwitchDebug& palette() const { return *Named("PaletteSwitch").GetComponent<SwitchDebug>(); }
    DrawHolePathHandler& tool() const { return *DrawHolePathHandler::Instance.get(); }
    hole::LineRenderer& line() const { return *Named("HolePath").GetComponent<hole::LineRenderer>(); }
    // Clicks in code, without any pointer event, so nothing here can be taken for the press that
    // starts a stroke.
    void ClickPathButton() { Named("PathButton").GetComponent<hole::Button>()->Click(); }
};

TEST_F(DrawHolePathHandlerTest, ASlowStrokeTakesPointsStrictlyMoreThanTheSpacingApartAndTheLineFollows) {
    ClickPathButton();
    EXPECT_FALSE(palette().isDebugEnabled) << "the palette goes away while drawing";
    EXPECT_TRUE(tool().isArmed());

    // Steps of 0.15 along x: a point at 0.15 from the last is refused, the next one at 0.3 is taken.
    const Vector3 from{-3, 0, 1};
    Press(from);
    // The press alone records a point, so the spacing of the moves below is measured from x = -3.
    ASSERT_EQ(DrawHolePathHandler::path.size(), 1u);
    EXPECT_NEAR(DrawHolePathHandler::path[0].x, -3.0f, 1e-3f);
    EXPECT_NEAR(DrawHolePathHandler::path[0].y, 0.0f, 1e-4f) << "the hit point itself, no height offset";
    for (int i = 1; i <= 20; ++i) {
        MoveTo(from + Vector3{0.15f * i, 0, 0});
        EXPECT_EQ(line().positions(), DrawHolePathHandler::path)
            << "the line shows the points in the same frame";
    }
    // The last move already ended here, so the release lies at distance 0 from it and adds no
    // point.
    Release(from + Vector3{3, 0, 0});

    // A reference to the static list, not a copy, so the last check of this test sees whatever a
    // later stroke might add.
    const auto& path = DrawHolePathHandler::path;
    // Twenty moves of 0.15 cover 3 units; every second one is taken, which makes ten points, and
    // the one from the press makes 11.
    ASSERT_EQ(path.size(), 11u);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float gap = Vector3::Distance(path[i - 1], path[i]);
        EXPECT_GT(gap, DrawHolePathHandler::kMinPointSpacing) << i;
        EXPECT_NEAR(gap, 0.3f, 1e-3f) << i;
    }
    EXPECT_FALSE(tool().isArmed()) << "the release ends the drawing";
    EXPECT_TRUE(palette().isDebugEnabled) << "and the palette comes back";

    // This stroke lies 4 units from the last point, so the spacing rule could not be what refuses
    // it; only the ended drawing can.
    MoveTo({0, 0, 5});
    Press({0, 0, 5});
    Release({0, 0, 5});
    EXPECT_EQ(path.size(), 11u) << "an ended drawing records nothing more";
}

TEST_F(DrawHolePathHandlerTest, OnlyTheGroundLayerTakesPoints) {
    ClickPathButton();
    // The block spans y 0 to 2 around this spot. A hit on its top would be recorded at y 2, so a
    // height near 0 shows the ground was hit.
    Press({4, 0, 4});  // over the raised block on layer 10
    Release({4, 0, 4});
    ASSERT_EQ(DrawHolePathHandler::path.size(), 1u) << "released without moving: one point";
    EXPECT_NEAR(DrawHolePathHandler::path[0].y, 0.0f, 1e-4f) << "the ray looks through other layers";
}

TEST_F(DrawHolePathHandlerTest, APressWithoutGroundStartsTheStrokeAndItsReleaseEndsIt) {
    Named("Ground").transform().SetPosition({100, -0.5f, 0});
    ClickPathButton();
    Press({0, 0, 0});
    EXPECT_TRUE(DrawHolePathHandler::path.empty());
    // The stroke counts as started even with no point recorded. Otherwise the release would have
    // nothing to end, and the tool would stay armed with the palette away.
    EXPECT_TRUE(tool().isStrokeStarted());
    Release({0, 0, 0});
    EXPECT_FALSE(tool().isArmed());
    EXPECT_TRUE(palette().isDebugEnabled);
    EXPECT_EQ(line().positionCount(), 0) << "an empty path draws no line";
}

TEST_F(DrawHolePathHandlerTest, AnArmedToolWaitsForAPressAndRestartingEmptiesThePath) {
    DrawHolePathHandler::path = {{1, 0, 4}, {2, 0, 4}};
    StepFrames(1);
    EXPECT_EQ(line().positionCount(), 2) << "the line shows the list whether or not drawing is armed";

    ClickPathButton();
    // Checked before any frame runs: the click itself empties the list.
    EXPECT_TRUE(DrawHolePathHandler::path.empty());
    StepFrames(30);
    EXPECT_TRUE(tool().isArmed()) << "armed, it waits as long as it takes";
    EXPECT_FALSE(palette().isDebugEnabled);

    ClickPathButton();
    EXPECT_TRUE(palette().isDebugEnabled) << "a second press toggles the switch once more";
    EXPECT_TRUE(tool().isArmed());
}

TEST_F(DrawHolePathHandlerTest, StartingAPathHandsTheOldOneToUndoAndUndoingKeepsDrawingArmed) {
    Load(R"({"objects": [{"name": "History", "components": [{"type": "UndoHandler"}]}]})");
    StepFrames(1);
    const std::vector<Vector3> old{{1, 0, 4}, {2, 0, 4}, {3, 0, 5}};
    DrawHolePathHandler::path = old;
    ClickPathButton();
    EXPECT_TRUE(DrawHolePathHandler::path.empty());
    UndoHandler& undo = *UndoHandler::Instance.get();
    EXPECT_EQ(undo.CurrentUndo, UndoHandler::UndoType::SetPath);
    EXPECT_EQ(undo.paths, old);

    undo.UndoLastEvent();
    StepFrames(1);
    EXPECT_EQ(DrawHolePathHandler::path, old);
    EXPECT_EQ(line().positions(), old) << "the line shows the restored path";
    EXPECT_TRUE(tool().isArmed()) << "drawing is still armed";
    // Far from the last restored point (3, 0, 5), so the spacing rule lets it in: three old points
    // and this one make 4.
    Press({-2, 0, -2});
    Release({-2, 0, -2});
    EXPECT_EQ(DrawHolePathHandler::path.size(), 4u) << "the stroke goes on from the restored points";
}

TEST_F(DrawHolePathHandlerTest, TheLineCanBeHidden) {
    // Both values are tried, so a call that ignored its argument and set one fixed state would
    // fail one of the checks.
    tool().SwitchLineRender(false);
    EXPECT_FALSE(line().enabled());
    tool().SwitchLineRender(true);
    EXPECT_TRUE(line().enabled());
}

}  // namespace
