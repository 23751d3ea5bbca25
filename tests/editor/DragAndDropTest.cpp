/*
 * Plays through placing objects from the editor's palette: a static cube, a moving cube with its
 * path, and a train. Pressing an item closes the palette and creates a copy that follows the
 * pointer. A static cube is finished by the first release, while the other two are dropped by it
 * and need a second press and release. Only a finished object enters SaveHandler::objects and the
 * undo state, and the palette then opens again. The fixture starts with the palette open, which
 * PressItem relies on.
 */
#include <gtest/gtest.h>

#include "debug/SwitchDebug.h"
#include "editor/DragAndDropHandler.h"
#include "editor/DragAndDropItems.h"
#include "editor/DragAndDropMoveCubeHandler.h"
#include "editor/EditorToolsFixture.h"
#include "editor/SaveHandler.h"
#include "editor/TrainHandler.h"
#include "editor/UndoHandler.h"
#include "paths/EnemyTrain.h"
#include "paths/MovePathEditor.h"
#include "paths/MovingItem.h"
#include "platform/assets/SceneDocument.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using editortest::Vector2;
using editortest::Vector3;

// Builds a template from text in memory; file serves only as its name and path, so nothing has to
// exist on disk.
hole::TemplateRef TemplateOf(const std::string& file, const std::string& text) {
    hole::TemplateRef ref;
    ref.path = file;
    ref.document = hole::SceneDocuments::FromText(file, text);
    return ref;
}

// A static cube stored at (0, 0.5, 0): a body on its root, a box and a sphere on its child.
constexpr const char* kStaticCube =
    R"({"objects": [{"name": "Static", "position": [0, 0.5, 0], "components": [
    {"type": "Rigidbody"}], "children": [{"name": "Block", "components": [{"type": "BoxCollider"},
    {"type": "SphereCollider", "radius": 0.5}]}]}]})";

// A moving cube stored at (0, 0.3, 0) whose PointB marker lies 0.25 to the side on the ground.
constexpr const char* kMovingCube = R"({"objects": [{"name": "Mover", "position": [0, 0.3, 0], "children": [
    {"name": "Block", "scale": [0.4, 0.4, 0.4], "components": [{"type": "Rigidbody", "useGravity": false},
      {"type": "BoxCollider"}, {"type": "MovingItem", "PointB": 5, "DontUpdateSpeed": true}]},
    {"id": 5, "name": "PointB", "position": [0.25, -0.3, 0]}]}]})";

// A train: a spawner 1 left of the root on a 2-unit track, two marker boxes, an inactive car.
constexpr const char* kTrain = R"({"objects": [{"name": "Train", "children": [
    {"name": "Spawner", "position": [-1, 0.2, 0], "components": [
      {"type": "MovePathEditor", "Positions": [{"EndPoint": [1, 0.2, 0]}]},
      {"type": "EnemyTrain", "Speed": 2, "TrainTrashHold": 100, "TrainSize": 2, "SphereObject": 2, "IsPlaying": true,
       "AutoStart": true, "DontUpdateValues": true}],
     "children": [
      {"name": "Marker A", "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
      {"name": "Marker B", "position": [2, 0, 0], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
      {"id": 2, "name": "Car", "active": false, "components": [{"type": "SphereCollider", "radius": 0.2},
        {"type": "MoveByPath"}]}]}]}]})";

// The palette (open) with its three items at the screen's top, behind its switch.
class DragAndDropTest : public editortest::EditorToolsFixture {
protected:
    DragAndDropTest() {
        Load(R"({"objects": [
          {"name": "Registry", "components": [{"type": "SaveHandler"}, {"type": "UndoHandler"}]},
          {"name": "EditorTools", "components": [{"type": "DragAndDropHandler"}, {"type": "DragAndDropMoveCubeHandler"},
            {"type": "TrainHandler"}]},
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
            {"name": "Palette Switch", "components": [{"type": "UIRect", "anchoredPosition": [400, 900], "sizeDelta": [100, 100]},
              {"type": "Image"}, {"type": "Button"}, {"type": "SwitchDebug", "id": 1, "DebugPanel": 2}]},
            {"id": 2, "name": "Palette", "components": [{"type": "UIRect", "anchoredPosition": [0, 700], "sizeDelta": [700, 220]},
              {"type": "Image"}], "children": [
              {"name": "Static Item", "components": [{"type": "UIRect", "anchoredPosition": [-220, 0], "sizeDelta": [180, 180]},
                {"type": "Image"}, {"type": "DragAndDropCube", "SwitchDebug": 1}]},
              {"name": "Moving Item", "components": [{"type": "UIRect", "anchoredPosition": [0, 0], "sizeDelta": [180, 180]},
                {"type": "Image"}, {"type": "DragAndDropMoveCube", "SwitchDebug": 1}]},
              {"name": "Train Item", "components": [{"type": "UIRect", "anchoredPosition": [220, 0], "sizeDelta": [180, 180]},
                {"type": "Image"}, {"type": "DragAndDropTrain", "SwitchDebug": 1}]}]}]}]})");
        // The scene text leaves the items' templates unset, so they are filled in here, before the
        // first frame and before any item can be pressed.
        Named("Static Item").GetComponent<DragAndDropCube>()->template_ =
            TemplateOf("static.json", kStaticCube);
        Named("Moving Item").GetComponent<DragAndDropMoveCube>()->CubeTemplate =
            TemplateOf("mover.json", kMovingCube);
        Named("Train Item").GetComponent<DragAndDropTrain>()->CubeTemplate = TemplateOf("train.json", kTrain);
        StepFrames(1);
        // The panel is closed once the first frame has run, so this toggle opens it. Toggling
        // before that frame would act on a state that is not settled yet.
        palette().SwitchBool();
    }
    SwitchDebug& palette() const { return *Named("Palette Switch").GetComponent<SwitchDebug>(); }
    UndoHandler& undo() const { return *UndoHandler::Instance.get(); }
    // Counts finished objects only; a copy that is still being placed is not in the list.
    std::size_t RegisteredCount() const { return SaveHandler::objects.size(); }
    // Presses a palette item (canvas scale 0.5; the palette's centre is 350 pixels above the screen's).
    void PressItem(float canvasX) { PressAt(Vector2{270.0f + canvasX * 0.5f, 830.0f}); }
};

TEST_F(DragAndDropTest, AStaticCubeIsDroppedAtTheHitPlusItsTemplatesOffset) {
    PressItem(-220);
    EXPECT_FALSE(palette().isDebugEnabled) << "the palette gets out of the way";
    // The copy exists as soon as the item is pressed, before the pointer moves.
    hole::SceneObject* cube = DragAndDropHandler::Instance->_cubeInstance.get();
    ASSERT_NE(cube, nullptr);
    // While it is dragged the body is kinematic and both volumes are off, so the cube neither
    // falls nor pushes anything on its way.
    EXPECT_TRUE(cube->GetComponent<hole::Rigidbody>()->isKinematic());
    EXPECT_FALSE(cube->GetComponentInChildren<hole::BoxCollider>()->enabled());
    EXPECT_FALSE(cube->GetComponentInChildren<hole::SphereCollider>()->enabled());

    MoveTo({-1, 0, 5});
    // The template's stored position is added to the hit: (-1, 0, 5) plus (0, 0.5, 0) gives (-1,
    // 0.5, 5).
    EXPECT_LT(Vector3::Distance(cube->transform().position(), {-1, 0.5f, 5}), 1e-3f)
        << "it follows the pointer";
    // Following the pointer must not register the cube; the count changes with the release.
    EXPECT_EQ(RegisteredCount(), 0u);
    MoveTo({2, 0, 3});
    Release({2, 0, 3});

    EXPECT_LT(Vector3::Distance(cube->transform().position(), {2, 0.5f, 3}), 1e-3f);
    EXPECT_TRUE(cube->GetComponentInChildren<hole::BoxCollider>()->enabled());
    EXPECT_TRUE(cube->GetComponentInChildren<hole::SphereCollider>()->enabled());
    ASSERT_EQ(RegisteredCount(), 1u);
    EXPECT_EQ(SaveHandler::objects[0].get(), cube);
    EXPECT_TRUE(undo().HasUndo);
    EXPECT_EQ(undo().CurrentUndo, UndoHandler::UndoType::SpawnSolo);
    EXPECT_EQ(undo().LastSpawnedObject.get(), cube);
    EXPECT_TRUE(palette().isDebugEnabled) << "the palette is open again";

    // A move after the release shows that the handler has let go of the cube.
    MoveTo({-3, 0, -3});
    EXPECT_LT(Vector3::Distance(cube->transform().position(), {2, 0.5f, 3}), 1e-3f) << "placed, it stays";
    undo().UndoLastEvent();
    // The count is read after a frame, so the test does not demand that undo does all its work
    // within the call.
    StepFrames(1);
    EXPECT_EQ(RegisteredCount(), 0u) << "and undo takes it away";
}

TEST_F(DragAndDropTest, AMovingCubeIsDroppedThenItsPathIsDrawnAndOnlyTheSecondReleaseRegistersIt) {
    PressItem(0);
    auto& handler = *DragAndDropMoveCubeHandler::Instance.get();
    MoveTo({1, 0, -4});
    Release({1, 0, -4});
    // Placement has two stages: isCubePlaced is set by the drop, isPosition2Placed a frame later.
    // Without that gap the release which drops the cube could also count as the one that finishes
    // it.
    EXPECT_TRUE(handler.isCubePlaced);
    EXPECT_FALSE(handler.isPosition2Placed) << "the drop and the arming never share a frame";
    EXPECT_EQ(RegisteredCount(), 0u) << "the drop's own mouse-up does not register the cube";
    EXPECT_FALSE(palette().isDebugEnabled);

    hole::SceneObject* cube = handler._cubeInstance.get();
    MovingItem& item = *cube->GetComponentInChildren<MovingItem>();
    ASSERT_EQ(item.MovePath.size(), 1u);
    // Dropped at (1, 0, -4), the root stands at (1, 0.3, -4) and its PointB marker at (1.25, 0,
    // -4). The first path point takes x and z from the marker and its height, 0.3, from the item.
    EXPECT_LT(Vector3::Distance(item.MovePath[0], {1.25f, 0.3f, -4}), 1e-3f) << "PointB at the item's height";
    // The marker is moved to the first path point too, so the two are equal without a tolerance.
    EXPECT_EQ(item.PointB->transform().position(), item.MovePath[0]);
    StepFrames(1);
    EXPECT_TRUE(handler.isPosition2Placed);

    // The path: 3 units along +z in steps of 0.2; a point whenever the hit is more than 0.5 away.
    Press({1.25f, 0, -4});
    // Starts beneath the first path point, so the distances count from there: 0.4 after two steps
    // adds nothing, 0.6 after three adds a point.
    for (int i = 1; i <= 15; ++i) MoveTo({1.25f, 0, -4 + 0.2f * i});
    EXPECT_EQ(RegisteredCount(), 0u);
    Release({1.25f, 0, -1});
    // Drawing the path has left the count at 0; the release that ends the path registers the cube
    // once, with its whole path.
    ASSERT_EQ(RegisteredCount(), 1u);
    EXPECT_EQ(SaveHandler::objects[0].get(), cube);
    EXPECT_EQ(undo().LastSpawnedObject.get(), cube);
    EXPECT_TRUE(palette().isDebugEnabled);
    EXPECT_TRUE(cube->GetComponentInChildren<hole::BoxCollider>()->enabled());

    // The first point plus one for every 0.6 of the 3 units, so 1 + 5 = 6.
    ASSERT_EQ(item.MovePath.size(), 6u) << "0.6 apart over 3 units";
    for (std::size_t i = 1; i < item.MovePath.size(); ++i) {
        EXPECT_GT(Vector3::Distance(item.MovePath[i - 1], item.MovePath[i]), 0.5f) << i;
        EXPECT_NEAR(item.MovePath[i].y, 0.3f, 1e-4f) << "later points at the root's height";
    }
    EXPECT_TRUE(item.isStopped) << "it waits for the game, in the editor too";
}

// A tap is a path without movement. The first point lies 0.25 to the side of the drop, and the tap
// hits the drop point itself, which is too near for a second point.
TEST_F(DragAndDropTest, AMovingCubeTappedAfterItsDropKeepsTheSinglePoint) {
    PressItem(0);
    Release({0, 0, 2});
    // This frame arms the handler, so the press and release that follow count as the confirmation.
    StepFrames(1);
    Press({0, 0, 2});
    Release({0, 0, 2});
    ASSERT_EQ(RegisteredCount(), 1u);
    EXPECT_EQ(SaveHandler::objects[0]->GetComponentInChildren<MovingItem>()->MovePath.size(), 1u);
}

TEST_F(DragAndDropTest, ATrainIsDraggedDroppedAndConfirmedAndItsTrackMovesWithIt) {
    PressItem(220);
    auto& handler = *TrainHandler::Instance.get();
    hole::SceneObject* train = handler._cubeInstance.get();
    ASSERT_NE(train, nullptr);
    // The spawner is the root's only child in the template and carries both the track and the
    // train component.
    hole::SceneObject& spawner = train->transform().GetChild(0)->gameObject();
    for (hole::BoxCollider* box : train->GetComponentsInChildren<hole::BoxCollider>())
        EXPECT_FALSE(box->enabled()) << "every box is off while it is placed";

    MoveTo({2, 0, 1});
    // Three steps are enough for a car to leave once the train runs, as the end of this test
    // shows, so ten steps without one prove that it is held back.
    StepPhysics(10);
    // The three children are the two markers and the inactive car that serves as the pattern; cars
    // that leave are added behind them.
    EXPECT_EQ(spawner.transform().childCount(), 3) << "no car leaves while the train is being placed";
    MoveTo({4, 0, -2});
    Release({4, 0, -2});
    EXPECT_TRUE(handler.isCubePlaced);
    EXPECT_EQ(RegisteredCount(), 0u) << "the drop's own release does not finish it";
    const MovePathEditor& track = *spawner.GetComponent<MovePathEditor>();
    // Track points are world positions and have to move along with the object: the stored end (1,
    // 0.2, 0) plus the drop (4, 0, -2) gives (5, 0.2, -2). The start follows from the spawner, 1
    // to the left of the root, at x = 3.
    EXPECT_LT(Vector3::Distance(track.Positions[0].EndPoint, {5, 0.2f, -2}), 1e-3f)
        << "the track moved with it";
    EXPECT_LT(Vector3::Distance(track.GetStartPosition(), {3, 0.2f, -2}), 1e-3f);

    Press({-3, 0, 6});  // the confirming click, anywhere
    // The confirming press alone finishes nothing; registration waits for its release.
    EXPECT_EQ(RegisteredCount(), 0u);
    Release({-3, 0, 6});
    ASSERT_EQ(RegisteredCount(), 1u);
    EXPECT_EQ(SaveHandler::objects[0].get(), train);
    EXPECT_LT(Vector3::Distance(train->transform().position(), {4, 0, -2}), 1e-3f)
        << "the click does not move it";
    EXPECT_TRUE(undo().HasUndo);
    EXPECT_EQ(undo().CurrentUndo, UndoHandler::UndoType::SpawnSolo);
    EXPECT_EQ(undo().LastSpawnedObject.get(), train);
    EXPECT_TRUE(palette().isDebugEnabled);
    for (hole::BoxCollider* box : train->GetComponentsInChildren<hole::BoxCollider>())
        EXPECT_TRUE(box->enabled());

    EXPECT_TRUE(spawner.GetComponent<EnemyTrain>()->IsPlaying);
    StepPhysics(3);
    // ASSERT, because child 3, the first car to leave, is read next and exists only if the count
    // has grown.
    ASSERT_GT(spawner.transform().childCount(), 3) << "now it runs";
    const Vector3 car = spawner.transform().GetChild(3)->position();
    // The moved track runs from x = 3 to x = 5, and the limits leave 0.01 of play on either side.
    EXPECT_LT(car.x, 5.01f);
    EXPECT_GT(car.x, 2.99f);
    EXPECT_NEAR(car.z, -2.0f, 1e-3f) << "on the moved track";
}

// Covers a placement that is dropped but never confirmed before the same item is picked again. The
// handler must start over with a new copy, leave the old one standing unregistered, and ask for
// both steps once more.
TEST_F(DragAndDropTest, APaletteItemPressedAfterADropStartsAFreshPlacementOfThatKind) {
    // The two-step handlers share one start; each case reads one handler's fields.
    struct Flags {
        // Values copied at the moment of the call, so a stored Flags does not follow the handler;
        // later states need a new call to flags().
        bool placing, dropped, armed;
        hole::SceneObject* copy;
    };
    struct Case {
        const char* kind;
        float item;
        // A plain function pointer is enough because the lambdas capture nothing; they look the
        // handler up on each call.
        Flags (*flags)();
        float x;  // the cases' copies stand apart
    };
    const Case cases[] = {
        {"moving cube", 0,
         [] {
             const auto& h = *DragAndDropMoveCubeHandler::Instance.get();
             return Flags{h._needToEnable, h.isCubePlaced, h.isPosition2Placed, h._cubeInstance.get()};
         },
         3},
        {"train", 220,
         [] {
             const auto& h = *TrainHandler::Instance.get();
             return Flags{h._needToEnable, h.isCubePlaced, h.isPosition2Placed, h._cubeInstance.get()};
         },
         -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Earlier cases leave their finished objects in the list, so the checks compare with this
        // count and not with fixed numbers.
        const std::size_t registered = RegisteredCount();
        PressItem(c.item);
        Release({c.x, 0, -4});
        StepFrames(1);
        ASSERT_TRUE(c.flags().dropped && c.flags().armed) << "dropped and waiting for its confirmation";
        // Taken before the second pick, which makes the handler point to another copy. Holding a
        // Ref lets the check below ask whether the first object still exists.
        const hole::Ref<hole::SceneObject> first(c.flags().copy);

        // The unfinished placement has left the palette closed, so this toggle opens it; had it
        // been open, the call would shut it and the press would miss the item.
        palette().SwitchBool();  // the designer opens the palette again and picks the same item
        PressItem(c.item);
        // Read straight after the press, so it shows the reset made by picking the item and not by
        // a later frame or release.
        const Flags fresh = c.flags();
        EXPECT_TRUE(fresh.placing);
        EXPECT_FALSE(fresh.dropped);
        EXPECT_FALSE(fresh.armed);
        ASSERT_NE(fresh.copy, nullptr);
        EXPECT_NE(fresh.copy, first.get()) << "a new copy";
        ASSERT_TRUE(first) << "the earlier copy stays where it is";

        MoveTo({c.x, 0, 2});
        Release({c.x, 0, 2});
        // If the flags of the first placement had survived, this release would confirm and
        // register an object instead of dropping the new copy.
        EXPECT_EQ(RegisteredCount(), registered) << "this release only drops the new copy";
        EXPECT_TRUE(c.flags().dropped);
        StepFrames(1);
        Press({c.x, 0, 2});
        Release({c.x, 0, 2});
        ASSERT_EQ(RegisteredCount(), registered + 1);
        // The newest entry must be the second copy, not the one left behind.
        EXPECT_EQ(SaveHandler::objects.back().get(), fresh.copy);
        // Neither template has a z offset on its root, so each copy stands exactly at the z where
        // it was dropped: 2 for the new one, -4 for the old.
        EXPECT_NEAR(fresh.copy->transform().position().z, 2.0f, 1e-3f);
        EXPECT_NEAR(first->transform().position().z, -4.0f, 1e-3f);
        EXPECT_TRUE(palette().isDebugEnabled) << "open for the next case";
    }
}

}  // namespace
