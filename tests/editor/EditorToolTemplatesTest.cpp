/*
 * Drives the editor's tool templates through mouse input in a loaded scene and checks what the
 * tools leave behind. A test presses widgets at pixels read from their rectangles, or ground
 * points projected through the main camera, and each such step runs one frame before the result is
 * read. Results are read from the handlers' Instance objects, from the static lists
 * SaveHandler::objects and DrawHolePathHandler::path, and from which UI objects are active. The
 * base fixture empties both lists around a test, so the expected counts start from zero. A second
 * fixture swaps in the editor's camera rig for the orbit, reset and zoom controls.
 */
#include <gtest/gtest.h>

#include "debug/SwitchDebug.h"
#include "editor/DeliteHandler.h"
#include "editor/DrawCubesHandler.h"
#include "editor/DrawDeliteHandler.h"
#include "editor/DrawHolePathHandler.h"
#include "editor/EditorToolsFixture.h"
#include "editor/PlacementHint.h"
#include "editor/SaveHandler.h"
#include "editor/TrainHandler.h"
#include "editor/UndoHandler.h"
#include "paths/EnemyTrain.h"
#include "paths/MovingItem.h"
#include "platform/render/LineRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"

namespace {

using editortest::Vector2;
using editortest::Vector3;

// The editor's tool templates as the editor scene instances them, over the test area's ground and
// camera: the handlers, the tool bar, and the toggles under a canvas of the game's reference size.
class EditorToolTemplatesTest : public editortest::EditorToolsFixture {
protected:
    EditorToolTemplatesTest() {
        // The fixture's screen is 540 by 960 and the canvas reference 1080 by 1920, so width and
        // height both give a scale of 0.5 and the match weight makes no difference.
        Load(R"({"objects": [
          {"name": "Registry", "components": [{"type": "SaveHandler"}, {"type": "UndoHandler"}]},
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"template": "templates/editor/tools.json"},
          {"template": "templates/editor/toolbar.json"},
          {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
           "children": [
            {"template": "templates/editor/cube_brush_toggle.json"},
            {"template": "templates/editor/erase_brush_toggle.json"},
            {"template": "templates/editor/click_delete_toggle.json"},
            {"template": "templates/editor/camera_pan_toggle.json"}]}]})");
        // One frame runs before a test begins, so its first presses meet objects that have already
        // been through an update.
        StepFrames(1);
    }
    // The centre of a widget on the screen.
    Vector2 CentreOf(const std::string& name) const {
        // Corners 0 and 2 are diagonally opposite, so their mean is the centre whatever the
        // widget's size or pivot. It is in screen pixels, the unit PressAt and ReleaseAt inject.
        Vector2 corners[4];
        Named(name).GetComponent<hole::UIRect>()->GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    // Takes two frames, one with the button down and one with it up. The centre is worked out
    // again after the press frame, so the release follows a widget that moved meanwhile. Palette
    // items are pressed with PressAt alone, because their drag goes on over the ground.
    void ClickWidget(const std::string& name) {
        PressAt(CentreOf(name));
        ReleaseAt(CentreOf(name));
    }
    std::string LabelOf(const std::string& name) const {
        return Named(name).GetComponentInChildren<hole::Text>()->text;
    }
    SwitchDebug& palette() const { return *Named("Palette Switch").GetComponent<SwitchDebug>(); }
};

TEST_F(EditorToolTemplatesTest, EveryToolIsThereWithAReadableLabel) {
    EXPECT_NE(DrawCubesHandler::Instance.get(), nullptr);
    EXPECT_NE(DrawDeliteHandler::Instance.get(), nullptr);
    EXPECT_NE(DeliteHandler::Instance.get(), nullptr);
    EXPECT_NE(TrainHandler::Instance.get(), nullptr);
    ASSERT_NE(DrawHolePathHandler::Instance.get(), nullptr);
    const std::pair<const char*, const char*> labels[] = {
        {"Paint Toggle", "Paint"}, {"Erase Toggle", "Erase"},    {"Delete Toggle", "Delete"},
        {"Pan Toggle", "Pan"},     {"Palette Switch", "Blocks"}, {"Hole Path Button", "Path"}};
    // LabelOf returns a std::string, so the comparison with the literal is by content and not by
    // pointer.
    for (auto [widget, text] : labels) EXPECT_EQ(LabelOf(widget), text) << widget;
    for (const char* toggle : {"Paint Toggle", "Erase Toggle", "Delete Toggle", "Pan Toggle"}) {
        EXPECT_FALSE(Named(toggle).GetComponent<hole::Toggle>()->isOn()) << toggle << " starts off";
    }
    // Named also searches the objects the fixture loaded, which is how a closed palette can still
    // be looked up.
    EXPECT_FALSE(Named("Palette").activeSelf()) << "the palette starts closed";
}

// The tools are switched on one after another and stay on together, so the toggles must not act as
// a group where one turns the others off. The second click on Paint shows that a click flips the
// state.
TEST_F(EditorToolTemplatesTest, TheTogglesSwitchTheirTools) {
    ClickWidget("Paint Toggle");
    ClickWidget("Erase Toggle");
    ClickWidget("Delete Toggle");
    EXPECT_TRUE(DrawCubesHandler::Instance->isEnabled);
    EXPECT_TRUE(DrawDeliteHandler::Instance->isEnabled);
    EXPECT_TRUE(DeliteHandler::Instance->isEnabled);
    ClickWidget("Paint Toggle");
    EXPECT_FALSE(DrawCubesHandler::Instance->isEnabled);
}

TEST_F(EditorToolTemplatesTest, APaletteBlockDroppedByMouseStandsOnTheGroundRegistered) {
    ClickWidget("Palette Switch");
    ASSERT_TRUE(Named("Palette").activeSelf());
    // The press closes the palette and starts the drag, the move carries the block over the
    // ground, and the release registers it and reopens the palette.
    PressAt(CentreOf("Static Cube"));
    EXPECT_FALSE(Named("Palette").activeSelf());
    MoveTo({2, 0, -3});
    Release({2, 0, -3});
    ASSERT_EQ(SaveHandler::objects.size(), 1u);
    hole::SceneObject& block = *SaveHandler::objects[0].get();
    EXPECT_EQ(block.name(), "Static Cube");
    EXPECT_LT(Vector3::Distance(block.transform().position(), {2, 0.2f, -3}), 1e-3f)
        << "the template's stored offset puts the 0.4 block on the ground";
    // Click-delete finds a placed object by its collider, so a block left with it disabled could
    // not be picked again.
    EXPECT_TRUE(block.GetComponentInChildren<hole::BoxCollider>()->enabled());
    EXPECT_TRUE(Named("Palette").activeSelf()) << "the palette comes back";
}

TEST_F(EditorToolTemplatesTest, APaletteMoverShowsThePathItIsGivenJustAboveTheGround) {
    ClickWidget("Palette Switch");
    PressAt(CentreOf("Moving Cube"));
    MoveTo({-2, 0, -4});
    Release({-2, 0, -4});
    // The drop fixes where the mover stands; a second gesture from the same spot draws its path.
    // The 15 steps cover 3 units, so the pointer advances 0.2 a frame.
    Stroke({-2, 0, -4}, {1, 0, -4}, 15);
    ASSERT_EQ(SaveHandler::objects.size(), 1u);
    hole::SceneObject& mover = *SaveHandler::objects[0].get();
    const MovingItem& item = *mover.GetComponentInChildren<MovingItem>();
    // The path need not hold a point for each frame, so the test asks for a minimum and lets the
    // last point lie up to 0.5 from the stroke's end.
    ASSERT_GE(item.MovePath.size(), 5u);
    EXPECT_LT(Vector3::Distance(item.MovePath[0], {-2, 0.225f, -4}), 1e-3f)
        << "it starts where it was dropped";
    EXPECT_NEAR(item.MovePath.back().x, 1.0f, 0.5f);
    const hole::LineRenderer& line = *mover.GetComponent<hole::LineRenderer>();
    // The counts are asserted first because the loop indexes both lists with i. The line runs 0.2
    // below the path: a path point at y = 0.225 gives a line point at 0.025, just clear of the
    // ground.
    ASSERT_EQ(line.positionCount(), static_cast<int>(item.MovePath.size()));
    for (std::size_t i = 0; i < item.MovePath.size(); ++i)
        EXPECT_EQ(line.positions()[i], item.MovePath[i] + Vector3(0, -0.2f, 0)) << i;
}

TEST_F(EditorToolTemplatesTest, APaletteTrainRunsOnItsMovedTrackAndClickDeleteOnACarTakesItAway) {
    ClickWidget("Palette Switch");
    PressAt(CentreOf("Train"));
    MoveTo({0, 0, -4});  // below the palette, which opens again at the end
    Release({0, 0, -4});
    // This click lands 10 units from the drop, and the car's z of -4 further down shows that it
    // does not move the train.
    Press({0, 0, 6});  // the confirming click
    Release({0, 0, 6});
    ASSERT_EQ(SaveHandler::objects.size(), 1u);
    hole::SceneObject& train = *SaveHandler::objects[0].get();
    EnemyTrain& spawner = *train.GetComponentInChildren<EnemyTrain>();
    StepPhysics(25);  // the first car leaves at once and runs along +x
    // GetChild(3) needs at least four children, which takes a spawned car, so a failure has to
    // stop the test here.
    ASSERT_GT(spawner.transform().childCount(), 3);
    // Below the spawner: the car template, the From and To markers, then the cars.
    const Vector3 car = spawner.transform().GetChild(3)->position();
    EXPECT_NEAR(car.z, -4.0f, 1e-3f) << "the track moved with the train";
    EXPECT_GT(car.x, -3.0f);
    EXPECT_LT(car.x, 3.0f);

    ClickWidget("Delete Toggle");
    // Taken while the train still exists: the plain reference must not be used after the click,
    // whereas a Ref turns false once its object is destroyed.
    const hole::Ref<hole::SceneObject> placed(&train);
    Click(car);
    EXPECT_TRUE(SaveHandler::objects.empty());
    EXPECT_FALSE(placed) << "the whole placed train";
}

TEST_F(EditorToolTemplatesTest, ThePathButtonShowsTheHintWhileDrawingAndClosesThePalette) {
    ClickWidget("Palette Switch");
    ClickWidget("Hole Path Button");
    EXPECT_TRUE(Named("Hint").activeInHierarchy());
    EXPECT_FALSE(Named("Palette").activeSelf()) << "the palette makes room for the drawing";
    Press({-2, 0, 0});
    // A single move of 4 units within one frame is enough to leave points in the path.
    MoveTo({2, 0, 0});
    Release({2, 0, 0});
    EXPECT_FALSE(Named("Hint").activeInHierarchy());
    EXPECT_FALSE(DrawHolePathHandler::path.empty());
}

TEST_F(EditorToolTemplatesTest, TheBlocksAndPathButtonsShowTheirOnStateWhileTheirPanelIsOpen) {
    // Each button's "On" plate, as the tool toggles have it.
    auto blocksOn = [&] {
        // Looked up at each call, so the result is the state at that moment.
        return Named("Palette Switch").transform().Find("On")->gameObject().activeInHierarchy();
    };
    auto pathOn = [&] {
        return Named("Hole Path Button").transform().Find("On")->gameObject().activeInHierarchy();
    };
    EXPECT_FALSE(blocksOn() || pathOn()) << "both start off";

    ClickWidget("Palette Switch");
    EXPECT_TRUE(blocksOn());
    ClickWidget("Palette Switch");
    EXPECT_FALSE(blocksOn());

    // The palette is opened first so that the path button has something to close.
    ClickWidget("Palette Switch");
    ClickWidget("Hole Path Button");
    EXPECT_TRUE(pathOn()) << "armed for drawing";
    EXPECT_FALSE(blocksOn()) << "the path closed the palette, and its button says so";
    Stroke({-2, 0, 0}, {2, 0, 0}, 8);
    EXPECT_FALSE(pathOn()) << "the stroke is drawn";

    ClickWidget("Palette Switch");
    // Pressed without a release, since the plate has to be read while the drag is still under way.
    PressAt(CentreOf("Static Cube"));
    EXPECT_FALSE(blocksOn()) << "the palette makes way for the placement";
    MoveTo({2, 0, -3});
    Release({2, 0, -3});
    EXPECT_TRUE(blocksOn()) << "and is back with it";
}

TEST_F(EditorToolTemplatesTest, ADroppedMoverOrTrainSaysWhatToDoNextUntilItIsPlaced) {
    struct Case {
        const char* item;
        const char* text;
    };
    // Both cases run in one scene, so each round must leave the palette closed as it found it;
    // otherwise the next round's first click would close it instead of opening it.
    for (const Case& c :
         {Case{"Moving Cube", PlacementHint::kMoverText}, Case{"Train", PlacementHint::kTrainText}}) {
        SCOPED_TRACE(c.item);
        hole::SceneObject& panel = Named("Placement Panel");
        ClickWidget("Palette Switch");
        PressAt(CentreOf(c.item));
        MoveTo({-2, 0, -4});
        EXPECT_FALSE(panel.activeInHierarchy()) << "dragging needs no words";
        Release({-2, 0, -4});
        ASSERT_TRUE(panel.activeInHierarchy()) << "dropped, it waits";
        EXPECT_EQ(panel.GetComponentInChildren<hole::Text>()->text, c.text);
        // One click ends both kinds of placement: it confirms the train, and for the mover it is a
        // path stroke of no length.
        Click({-2, 0, -4});
        StepFrames(1);  // the placement ends in the GUI pass, after the hint's frame work
        EXPECT_FALSE(panel.activeInHierarchy()) << "placed";
        ClickWidget("Palette Switch");  // closed again for the next case
    }
    EXPECT_EQ(SaveHandler::objects.size(), 2u);
}

// The camera rig and its controls as the editor scene has them, in place of the area's own camera.
class EditorCameraTemplatesTest : public editortest::EditorToolsFixture {
protected:
    EditorCameraTemplatesTest() {
        // MainCamera() reads Camera::main(), so the area's rig is switched off before the template
        // brings its own camera. The instance is named EditorRig so that Named can tell it from
        // the inactive CameraRig, which still exists.
        Named("CameraRig").SetActive(false);
        Load(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"template": "templates/editor/camera_rig.json", "name": "EditorRig"},
          {"template": "templates/editor/camera_controls.json"}]})");
        StepFrames(1);
    }
    Vector2 CentreOf(const std::string& name) const {
        Vector2 corners[4];
        Named(name).GetComponent<hole::UIRect>()->GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
};

TEST_F(EditorCameraTemplatesTest, TheOrbitButtonsTurnTheRigsCameraAndTheResetsBringItBack) {
    hole::Transform& view = MainCamera().transform();
    // Stops the test if the main camera is not the template's, as the checks below would then
    // measure the wrong one.
    ASSERT_EQ(view.parent(), &Named("EditorRig").transform());
    EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 60.0f) << "the zoom slider's middle";
    const Vector3 start = view.position();
    const hole::Quaternion turned = view.rotation();
    const std::pair<const char*, Vector3> buttons[] = {{"Orbit Top", {-1, 0, 0}},
                                                       {"Orbit Left", {0, 1, 0}},
                                                       {"Orbit Right", {0, -1, 0}},
                                                       {"Orbit Bottom", {1, 0, 0}}};
    for (auto [name, axis] : buttons) {
        // Read afresh for each button, because the turns build on one another. The expected
        // position is this one turned 2 degrees about an axis through the world origin, so the
        // camera keeps its distance from the origin.
        const Vector3 before = view.position();
        PressAt(CentreOf(name));
        ReleaseAt(CentreOf(name));  // one frame held, plus the click
        const Vector3 expected = hole::Quaternion::AngleAxis(2.0f, axis) * before;
        EXPECT_LT(Vector3::Distance(view.position(), expected), 1e-3f) << name;
    }
    PressAt(CentreOf("Reset Turn"));
    ReleaseAt(CentreOf("Reset Turn"));
    // Reset Turn is judged by rotation and Reset View by position, each against the value saved
    // before the first button was pressed.
    EXPECT_LT(hole::Quaternion::Angle(view.rotation(), turned), 1e-2f);
    PressAt(CentreOf("Reset View"));
    ReleaseAt(CentreOf("Reset View"));
    EXPECT_LT(Vector3::Distance(view.position(), start), 1e-3f);

    hole::Slider& zoom = *Named("Zoom").GetComponent<hole::Slider>();
    // No frame runs between SetValue and the check, so the slider has to reach the camera at once.
    // Its ends give 90 and 30 degrees, whose middle is the 60 expected at the start.
    zoom.SetValue(zoom.maxValue());
    EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 90.0f);
    zoom.SetValue(zoom.minValue());
    EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 30.0f);
}

}  // namespace
