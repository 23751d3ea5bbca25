/*
 * Tests the two ways of removing placed objects, the erase brush and click-delete, together with
 * their undo. The constructor registers four objects in a fixed order, and SaveHandler::objects is
 * the state the tests compare, by name and in order. A test turns a tool on through its toggle,
 * presses or drags over world points, reads the list, and may then call UndoLastEvent and run a
 * frame before reading it again. Objects that undo restores are expected at the end of the list,
 * not at their old places.
 */
#include <gtest/gtest.h>

#include "editor/DeliteHandler.h"
#include "editor/DrawDeliteHandler.h"
#include "editor/EditorToolsFixture.h"
#include "editor/SaveHandler.h"
#include "editor/UndoHandler.h"
#include "paths/EnemyTrain.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Toggle.h"

namespace {

using editortest::Vector2;
using editortest::Vector3;

// The erase brush and click-delete with their toggles, a widget at the screen's centre, and placed
// objects: two painted cubes near (0, 0, 0.5), a placed block and a placed train (root, spawner,
// one car), plus a wall of the level's own that nobody registered.
class EraseToolsTest : public editortest::EditorToolsFixture {
protected:
    EraseToolsTest() {
        Load(R"({"objects": [
          {"name": "Registry", "components": [{"type": "SaveHandler"}, {"type": "UndoHandler"}]},
          {"name": "EditorTools", "components": [{"type": "DrawDeliteHandler"}, {"type": "DeliteHandler"}]},
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
            {"name": "Erase", "components": [{"type": "UIRect", "anchoredPosition": [400, 800], "sizeDelta": [200, 100]},
              {"type": "Image"}, {"type": "Toggle"}, {"type": "DrawDeliteButton"}]},
            {"name": "Delete", "components": [{"type": "UIRect", "anchoredPosition": [400, 650], "sizeDelta": [200, 100]},
              {"type": "Image"}, {"type": "Toggle"}, {"type": "DeliteObject"}]},
            {"name": "Widget", "components": [{"type": "UIRect", "anchoredPosition": [0, -400], "sizeDelta": [200, 200]},
              {"type": "Image"}, {"type": "Button"}]}]},
          {"name": "Far Cube", "position": [0.6, 0.15, 0], "scale": [0.3, 0.3, 0.3], "components": [{"type": "BoxCollider"}]},
          {"name": "Near Cube", "position": [-0.3, 0.15, 0], "scale": [0.3, 0.3, 0.3], "components": [{"type": "BoxCollider"}]},
          {"name": "Placed Block", "position": [4, 0.2, 4], "children": [
            {"name": "Block", "scale": [0.4, 0.4, 0.4], "components": [{"type": "BoxCollider"}]}]},
          {"name": "Placed Train", "position": [-4, 0, 4], "children": [
            {"name": "Spawner", "position": [-1, 0.225, 0], "components": [{"type": "EnemyTrain"}], "children": [
              {"name": "Car", "position": [1, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.3}]}]}]},
          {"name": "Wall", "position": [4, 0.5, -4], "children": [
            {"name": "Bricks", "components": [{"type": "BoxCollider"}]}]}]})");
        StepFrames(1);
        // The order matters: the brush takes the first registered object within reach, so Far Cube
        // must come before Near Cube for the tests to tell that from taking the nearest. Wall is
        // left out on purpose, as an object the tools must not touch.
        for (const char* name : {"Far Cube", "Near Cube", "Placed Block", "Placed Train"})
            SaveHandler::Instance->AddObject(&Named(name));
    }
    std::vector<std::string> RegisteredNames() const {
        std::vector<std::string> names;
        // An entry whose object was destroyed but not removed shows up as "<gone>", so a stale
        // entry fails the comparison instead of being dereferenced.
        for (const auto& entry : SaveHandler::objects) names.push_back(entry ? entry->name() : "<gone>");
        return names;
    }
    UndoHandler& undo() const { return *UndoHandler::Instance.get(); }
    // Sets the toggle directly, without a pointer press, so no mouse input reaches the tools
    // before the test's own.
    void UseTool(const char* toggle) { Named(toggle).GetComponent<hole::Toggle>()->SetIsOn(true); }
    // The widget sits 400 canvas units below the centre and the scale is 540 / 1080 = 0.5, so its
    // centre is at x = 270 and y = 480 - 200 = 280.
    static Vector2 OverWidget() { return {270, 280}; }
};

using Names = std::vector<std::string>;

TEST_F(EraseToolsTest, TheEraseBrushTakesTheFirstRegisteredObjectNearTheHitOneAFrame) {
    UseTool("Erase");
    const hole::Ref<hole::SceneObject> far(&Named("Far Cube")), near(&Named("Near Cube"));
    // The point is bare ground between the cubes, about 0.6 from the near one and 0.8 from the far
    // one. The press frame erases one object, and the button stays down for the frames that
    // follow.
    Press({0, 0, 0.5f});  // both cubes lie within 1.0; the nearer one was registered second
    EXPECT_EQ(RegisteredNames(), (Names{"Near Cube", "Placed Block", "Placed Train"}));
    EXPECT_FALSE(far) << "erased";
    EXPECT_TRUE(near);
    StepFrames(1);
    EXPECT_EQ(RegisteredNames(), (Names{"Placed Block", "Placed Train"}))
        << "the other one goes in the next frame";
    // The block and the train are more than 5 units away, so holding the button on changes
    // nothing.
    StepFrames(3);
    EXPECT_EQ(RegisteredNames().size(), 2u) << "nothing else lies within reach";
    Release({0, 0, 0.5f});

    EXPECT_EQ(undo().CurrentUndo, UndoHandler::UndoType::DeliteMultiple);
    undo().UndoLastEvent();
    StepFrames(1);
    EXPECT_EQ(RegisteredNames(), (Names{"Placed Block", "Placed Train", "Far Cube", "Near Cube"}))
        << "undo brings the stroke back, in the order it was erased";
}

TEST_F(EraseToolsTest, ANewEraseStrokeStartsItsRecordAfreshWithItsFirstErasure) {
    UseTool("Erase");
    // The far cube is about 0.6 away, while the near one is about 1.1 away and so just beyond the
    // reach of 1.0.
    Click({0.6f, 0, -0.6f});  // only the far cube within reach
    ASSERT_EQ(RegisteredNames(), (Names{"Near Cube", "Placed Block", "Placed Train"}));
    Click({0, 0, -5});  // a stroke that erases nothing keeps the last one undoable
    Click({-0.6f, 0, -0.6f});
    ASSERT_EQ(RegisteredNames(), (Names{"Placed Block", "Placed Train"}));

    undo().UndoLastEvent();
    StepFrames(1);
    EXPECT_EQ(RegisteredNames(), (Names{"Placed Block", "Placed Train", "Near Cube"}))
        << "only the last stroke comes back";
}

TEST_F(EraseToolsTest, TheEraseBrushIgnoresAPointerOverAWidgetAndAnOffBrushErasesNothing) {
    Press({0, 0, 0.5f});
    Release({0, 0, 0.5f});
    EXPECT_EQ(RegisteredNames().size(), 4u) << "off";

    UseTool("Erase");
    SaveHandler::Instance->AddObject(&Named("Wall"));
    // Puts the wall under the widget, 20 units along the camera's ray. It was registered first
    // because the brush picks from registered objects; otherwise its survival would prove nothing
    // about the widget.
    Named("Wall").transform().SetPosition(MainCamera().ScreenPointToRay(OverWidget()).GetPoint(20.0f) +
                                          Vector3{0, 0.5f, 0});
    PressAt(OverWidget());
    // The button is held for more than the press frame, since the brush erases for as long as it
    // is down.
    StepFrames(2);
    ReleaseAt(OverWidget());
    EXPECT_EQ(RegisteredNames().size(), 5u) << "a press on a button erases nothing under it";
}

TEST_F(EraseToolsTest, ClickDeleteOnATrainCarDeletesThePlacedTrainAndUndoBringsItBack) {
    UseTool("Delete");
    const hole::Ref<hole::SceneObject> train(&Named("Placed Train"));
    // The car's centre is at (-4 - 1 + 1, 0.225, 4), 0.225 above the point aimed at. That is less
    // than its radius of 0.3, so the ray meets the sphere.
    Click({-4, 0, 4});  // on the car
    EXPECT_EQ(RegisteredNames(), (Names{"Far Cube", "Near Cube", "Placed Block"}));
    EXPECT_FALSE(train) << "the whole placed root goes, not the car or spawner alone";
    EXPECT_EQ(undo().CurrentUndo, UndoHandler::UndoType::DeliteSolo);

    undo().UndoLastEvent();
    StepFrames(1);
    ASSERT_EQ(RegisteredNames().size(), 4u);
    // The restored train is fetched from the end of the list, because the Ref to the deleted one
    // no longer leads to an object.
    hole::SceneObject* back = SaveHandler::objects.back().get();
    EXPECT_EQ(back->transform().position(), (Vector3{-4, 0, 4}));
    ASSERT_EQ(back->transform().childCount(), 1);
    EXPECT_NE(back->transform().GetChild(0)->gameObject().GetComponent<EnemyTrain>(), nullptr);
}

TEST_F(EraseToolsTest, ClickDeleteTakesPlacedRootsOnlyAndOnlyOnThePress) {
    UseTool("Delete");
    // The bricks do have a parent, so it is the missing registration that keeps the wall.
    Click({4, 0, -4});  // the level's own wall
    Click({0, 0, 8});   // the ground: its volume has no parent
    EXPECT_EQ(RegisteredNames().size(), 4u);
    EXPECT_FALSE(Named("Wall").IsDestroyed()) << "the level's own geometry stays";
    Click({0.6f, 0, 0});  // a painted cube: its volume is on its root, which has no parent
    EXPECT_EQ(RegisteredNames().size(), 4u);

    // The press falls on the ground, where there is nothing to delete, so an erasure after the
    // move could come only from the drag.
    Press({0, 0, 8});
    MoveTo({4, 0, 4});  // dragged onto the block: only a press deletes
    Release({4, 0, 4});
    EXPECT_EQ(RegisteredNames().size(), 4u);
    Click({4, 0, 4});
    EXPECT_EQ(RegisteredNames(), (Names{"Far Cube", "Near Cube", "Placed Train"}));
}

TEST_F(EraseToolsTest, ClickDeleteUnderAWidgetDeletesNothing) {
    UseTool("Delete");
    // The block is registered and has its collider on a child, so it could be deleted by a click
    // in the open; the widget above it is what has to stop the press.
    Named("Placed Block")
        .transform()
        .SetPosition(MainCamera().ScreenPointToRay(OverWidget()).GetPoint(20.0f) + Vector3{0, 0.2f, 0});
    PressAt(OverWidget());
    ReleaseAt(OverWidget());
    EXPECT_EQ(RegisteredNames().size(), 4u);
}

}  // namespace
