/*
 * Drives the cube brush with simulated mouse, touch and GUI input and checks where cubes land,
 * when a stroke starts and ends, and what is handed to the save list and to undo. A press on the
 * ground opens a stroke, moves add cubes to it, and the end of the stroke switches their boxes on
 * and files them as one undo event. The tests read results from the static SaveHandler::objects
 * and from the Instance handles of brush and undo. World points go through Press, MoveTo and
 * Release, screen points through PressAt or the injected input.
 */
#include <gtest/gtest.h>

#include "editor/DrawCubesHandler.h"
#include "editor/EditorToolsFixture.h"
#include "editor/SaveHandler.h"
#include "editor/UndoHandler.h"
#include "platform/assets/SceneDocument.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/GuiLayout.h"
#include "platform/ui/Toggle.h"

namespace {

using editortest::Vector2;
using editortest::Vector3;

// Opens a small window of the GUI pass (like the editor's file list) at the screen's top left.
class FileListWindow : public hole::Component {
public:
    void OnGUI() override {
        hole::GuiLayout::BeginArea({0, 0, 200, 200});
        hole::GuiLayout::Button("level01.json");
        hole::GuiLayout::EndArea();
    }
};

// The brush paints a cube with a rigid body and both kinds of volume; its toggle sits on a canvas
// over the area, next to a plain button.
class CubeBrushTest : public editortest::EditorToolsFixture {
protected:
    CubeBrushTest() {
        Load(R"({"objects": [
          {"name": "Registry", "components": [{"type": "SaveHandler"}, {"type": "UndoHandler"}]},
          {"name": "EditorTools", "components": [{"type": "DrawCubesHandler"}]},
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
            {"name": "Paint", "components": [{"type": "UIRect", "anchoredPosition": [400, 800], "sizeDelta": [200, 100]},
              {"type": "Image"}, {"type": "Toggle"}, {"type": "DrawCubes"}]},
            {"name": "Widget", "components": [{"type": "UIRect", "anchoredPosition": [0, 600], "sizeDelta": [200, 200]},
              {"type": "Image"}, {"type": "Button"}]}]}]})");
        // The template is parsed from text, so the test needs no asset file. It is set before the
        // first frame and before the toggle turns the brush on.
        brush().CubeTemplate.path = "cube.json";
        brush().CubeTemplate.document = hole::SceneDocuments::FromText("cube.json", R"({"objects": [
          {"name": "Painted", "scale": [0.3, 0.3, 0.3], "components": [{"type": "Rigidbody"},
            {"type": "BoxCollider"}, {"type": "SphereCollider", "radius": 0.5}]}]})");
        StepFrames(1);
        Named("Paint").GetComponent<hole::Toggle>()->SetIsOn(true);
    }
    DrawCubesHandler& brush() const { return *DrawCubesHandler::Instance.get(); }
    UndoHandler& undo() const { return *UndoHandler::Instance.get(); }
    // Returns a snapshot in order of registration, so index 0 is the oldest cube and a list taken
    // earlier does not grow with later strokes.
    std::vector<hole::SceneObject*> Registered() const {
        std::vector<hole::SceneObject*> list;
        for (const auto& entry : SaveHandler::objects) list.push_back(entry.get());
        return list;
    }
    // Expects a cube made from the fixture's template; without the collider the lookup has nothing
    // to dereference.
    static bool BoxOn(hole::SceneObject* cube) { return cube->GetComponent<hole::BoxCollider>()->enabled(); }
    static bool SphereOn(hole::SceneObject* cube) {
        return cube->GetComponent<hole::SphereCollider>()->enabled();
    }
    // The widget, 300 pixels above the screen's centre (canvas scale 0.5: 100 pixels square).
    static Vector2 OverWidget() { return {270, 780}; }
};

TEST_F(CubeBrushTest, ASlowStrokeLaysCubesJustOverTheSpacingApartThatGetTheirBoxesOnRelease) {
    const Vector3 from{-2, 0, -3};
    Press(from);
    // ASSERT, because the next line reads the first entry. The cube is there right after the
    // press, before any movement.
    ASSERT_EQ(Registered().size(), 1u);
    const Vector3 first = Registered()[0]->transform().position();
    EXPECT_NEAR(first.x, -2.0f, 1e-3f);
    EXPECT_NEAR(first.y, 0.147f, 1e-4f) << "the press point raised by 0.147";
    EXPECT_NEAR(first.z, -3.0f, 1e-3f);
    // 27 steps of 0.15 make 4.05 units. Small steps show the spacing rule at work: after five
    // steps the pointer is 0.75 away, which is too near, and after six it is 0.9 away, which is
    // enough.
    for (int i = 1; i <= 27; ++i) {  // 4 units in steps of 0.15
        MoveTo(from + Vector3{0.15f * i, 0, 0});
        for (hole::SceneObject* cube : Registered()) {
            ASSERT_FALSE(BoxOn(cube) || SphereOn(cube)) << "no active volume while the stroke runs";
            ASSERT_TRUE(cube->GetComponent<hole::Rigidbody>()->isKinematic());
        }
    }
    const std::vector<hole::SceneObject*> stroke = Registered();
    // Cubes lie at 0, 0.9, 1.8, 2.7 and 3.6 along the stroke; the next would be due at 4.5, beyond
    // its end at 4.05.
    EXPECT_EQ(stroke.size(), 5u) << "0.9 apart: the first step beyond 0.8";
    for (std::size_t i = 1; i < stroke.size(); ++i) {
        const float gap =
            Vector3::Distance(stroke[i - 1]->transform().position(), stroke[i]->transform().position());
        EXPECT_GT(gap, DrawCubesHandler::kMinCubeSpacing) << i;
        EXPECT_NEAR(gap, 0.9f, 1e-3f) << i << ": a cube as soon as the pointer is far enough";
    }
    EXPECT_FALSE(brush().isBetweenStrokes());

    // Released where the last move ended, so the release itself cannot bring the pointer far
    // enough for another cube.
    Release(from + Vector3{4.05f, 0, 0});
    EXPECT_TRUE(brush().isBetweenStrokes());
    EXPECT_EQ(brush().strokeSize(), 0u);
    for (hole::SceneObject* cube : stroke) {
        EXPECT_TRUE(BoxOn(cube)) << "later strokes and the delete tools can hit it";
        EXPECT_FALSE(SphereOn(cube));
    }
    EXPECT_TRUE(undo().HasUndo);
    EXPECT_EQ(undo().CurrentUndo, UndoHandler::UndoType::SpawnMultuple);
    ASSERT_EQ(undo().LastSpawnedStroke.size(), stroke.size()) << "the stroke is one undo event";
    for (std::size_t i = 0; i < stroke.size(); ++i) EXPECT_EQ(undo().LastSpawnedStroke[i].get(), stroke[i]);
}

TEST_F(CubeBrushTest, HoldingStillPaintsOneCubeAndTheNextStrokePaintsOnTopOfTheLast) {
    Press({1, 0, 1});
    // Twenty frames with the button held and the pointer at rest: distance adds cubes, time does
    // not.
    StepFrames(20);
    EXPECT_EQ(Registered().size(), 1u);
    Release({1, 0, 1});

    // The first release has switched the first cube's box on, so this press hits the cube instead
    // of the ground. The expected height is 0.147 + 0.15 + 0.147 = 0.444, where 0.15 is half of a
    // unit box scaled by 0.3; on the ground it would be 0.147 again.
    Press({1, 0, 1});
    Release({1, 0, 1});
    ASSERT_EQ(Registered().size(), 2u);
    EXPECT_NEAR(Registered()[1]->transform().position().y, 0.147f + 0.15f + 0.147f, 5e-3f)
        << "on the first cube's box (its top 0.15 above its centre), lifted again";
    EXPECT_EQ(undo().LastSpawnedStroke.size(), 1u) << "a new stroke starts a new undo event";
}

TEST_F(CubeBrushTest, APressOnAWidgetPaintsNothingAndLeavesARunningStrokeOpen) {
    PressAt(OverWidget());
    StepFrames(3);
    ReleaseAt(OverWidget());
    EXPECT_TRUE(Registered().empty());

    // A stroke that passes over the widget: that frame neither paints nor ends it.
    Vector3 start = MainCamera().ScreenPointToRay(OverWidget() - Vector2{0, 200}).GetPoint(20.0f);
    // The point 20 along the ray may have any height; setting y to 0 turns it into a ground point
    // that Press can aim at.
    start.y = 0;
    Press(start);
    ASSERT_EQ(Registered().size(), 1u);
    // Injected directly, because the target is a screen position over the widget and not a point
    // in the world.
    hole::Input::InjectMouseMove(OverWidget());
    StepFrames(1);
    EXPECT_EQ(Registered().size(), 1u);
    EXPECT_FALSE(brush().isBetweenStrokes()) << "the stroke stays open over the widget";
    EXPECT_FALSE(BoxOn(Registered()[0]));
    // The brush skips frames in which the pointer is over the widget, so it does not react to this
    // release. It notices later, off the widget, that the button is no longer held.
    hole::Input::InjectMouseUp(OverWidget());
    StepFrames(1);
    EXPECT_FALSE(brush().isBetweenStrokes()) << "a release over the widget does not end it either";
    MoveTo(start);
    EXPECT_TRUE(brush().isBetweenStrokes()) << "the first frame off the widget without the button ends it";
    EXPECT_TRUE(BoxOn(Registered()[0]));
}

TEST_F(CubeBrushTest, AFingerOnAWidgetPaintsNothingWhereAFingerOnTheGroundPaints) {
    hole::Input::InjectPointerDown(OverWidget());
    StepFrames(2);
    hole::Input::InjectPointerUp(OverWidget());
    StepFrames(1);
    EXPECT_TRUE(Registered().empty());
    const Vector2 ground = ScreenOf({-1, 0, -1});
    hole::Input::InjectPointerDown(ground);
    // A frame between touch down and touch up lets the brush see the finger while it is held.
    StepFrames(1);
    hole::Input::InjectPointerUp(ground);
    StepFrames(1);
    EXPECT_EQ(Registered().size(), 1u) << "the first touch is the primary button";
}

TEST_F(CubeBrushTest, AWindowOfTheGuiPassSwallowsThePress) {
    engine->CreateObject("FileList")->AddComponent<FileListWindow>();
    // Lets the GUI pass draw the window before the pointer comes near it.
    StepFrames(2);
    // The mouse comes over the window (GUI y grows downwards), then presses there.
    const Vector2 inside{50, hole::Screen::height() - 50.0f};
    // The hover gets a frame of its own before the press. The point is 50 below the top edge,
    // which is y 50 for the GUI and well inside the 200 by 200 area.
    hole::Input::InjectMouseMove(inside);
    StepFrames(1);
    PressAt(inside);
    StepFrames(2);
    EXPECT_TRUE(Registered().empty());
}

// Turns the brush off in the middle of a stroke. The stroke state resets at once, without a frame,
// while the cube's box is checked only after further frames have run.
TEST_F(CubeBrushTest, SwitchingTheBrushResetsTheStrokeAndOffPaintsNothing) {
    Press({0, 0, 2});
    Named("Paint").GetComponent<hole::Toggle>()->SetIsOn(false);
    EXPECT_FALSE(brush().isEnabled);
    EXPECT_TRUE(brush().isBetweenStrokes()) << "the toggle resets the last position";
    // With the button still held, two units would be far enough for another cube, so the unchanged
    // count shows that the disabled brush does not paint.
    MoveTo({2, 0, 2});
    Release({2, 0, 2});
    EXPECT_EQ(Registered().size(), 1u);
    EXPECT_TRUE(BoxOn(Registered()[0])) << "the off brush ends the stroke";
}

}  // namespace
