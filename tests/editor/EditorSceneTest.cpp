// The editor scene as a designer uses it: loaded from assets/scenes/editor.json with the game's own
// systems (headless), driven by injected mouse and key input only.

#include <gtest/gtest.h>

#include "app/BuildScenes.h"
#include "app/HoleProcess.h"
#include "app/RegisterTypes.h"
#include "app/Systems.h"
#include "debug/DebugPanel.h"
#include "editor/DeliteHandler.h"
#include "editor/DrawCubesHandler.h"
#include "editor/DrawDeliteHandler.h"
#include "editor/DrawHolePathHandler.h"
#include "editor/EditorLevelFiles.h"
#include "editor/SaveHandler.h"
#include "editor/TestGame.h"
#include "editor/TrainHandler.h"
#include "editor/UndoHandler.h"
#include "gameplay/GameManager.h"
#include "gameplay/VibrationManager.h"
#include "levels/LevelGenerator.h"
#include "paths/MovingItem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"

using hole::SceneObject;
using hole::Vector2;
using hole::Vector3;

namespace {

// Runs the whole scene without a window. ScreenOf and WidgetCentre turn a world point or a widget
// into a screen point, Click and Drag feed such points to the input one event per frame, and
// Registry takes a copy of what the level holds.
class EditorScene : public hole::test::EngineFixture {
protected:
    // The lists and flags set first are static and survive a scene, so each test puts them into a
    // known state before loading. Otherwise objects, a path or a pending test run from an earlier
    // test would leak in.
    void SetUp() override {
        hole_app::RegisterAllTypes();
        SaveHandler::objects.clear();
        DrawHolePathHandler::path.clear();
        TestGame::isTesting = false;
        EditorLevelFiles::reopenAutosave = false;
        hole::Input::Reset();
        // Fixed before the scene loads, since widget positions depend on it; the test of the Open
        // window counts from this height of 960.
        hole::Screen::SetSize(540, 960);
        hole_app::AppOptions options;
        options.headless = true;
        ASSERT_TRUE(hole_app::InstallSystems(*engine, options, false));
        engine->scenes().SetBuildScenes(hole_app::BuildSceneList());
        std::string error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(engine->scenes().IndexOf("editor"), error)) << error;
        StepFrames(3);
    }
    void TearDown() override {
        SaveHandler::objects.clear();
        DrawHolePathHandler::path.clear();
        TestGame::isTesting = false;
        hole::Input::Reset();
    }

    // Throws instead of returning null, so a missing object ends the test with its name. Only
    // active objects are found: the palette has to be open before its items are asked for.
    SceneObject& Named(const std::string& name) {
        SceneObject* found = engine->Find(name);
        if (!found) throw std::runtime_error("no active object named " + name);
        return *found;
    }
    // Uses the camera as it stands at the moment of the call, so a point should be converted just
    // before it is used and not kept across camera moves.
    static Vector2 ScreenOf(Vector3 world) {
        const Vector3 s = hole::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector2 WidgetCentre(const std::string& name) {
        // Corners 0 and 2 are opposite each other, so their midpoint is the centre.
        Vector2 corners[4];
        Named(name).GetComponent<hole::UIRect>()->GetScreenCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    void Frame() { StepFrames(1); }
    // Frames until a test run is over and the editor scene has loaded again (`before`: the save
    // handler of the editor scene the run left); kReloadFrames when it never is.
    static constexpr int kReloadFrames = 2400;
    // `before` reads as false once its handler is destroyed, and Instance is empty until the new
    // scene has one; waiting for both covers the gap between the two scenes. The caller must take
    // `before` ahead of the reload, and a result equal to kReloadFrames means it never came.
    int FramesUntilReloaded(const hole::Ref<SaveHandler>& before) {
        int frames = 0;
        while ((before || !SaveHandler::Instance) && frames < kReloadFrames) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // The pointer arrives a frame before the press, and press and release get a frame each, so no
    // two events fall together. The extra frame at the end lets the effects of the release finish
    // before the test reads anything.
    void Click(Vector2 at) {
        hole::Input::InjectMouseMove(at);
        Frame();
        hole::Input::InjectMouseDown(at);
        Frame();
        hole::Input::InjectMouseUp(at);
        Frame();
        Frame();
    }
    void ClickWidget(const std::string& name) { Click(WidgetCentre(name)); }
    // Down at `from`, through `steps` moves to `to`, up there: one frame each.
    void Drag(Vector2 from, Vector2 to, int steps) {
        hole::Input::InjectMouseMove(from);
        Frame();
        hole::Input::InjectMouseDown(from);
        Frame();
        // Counting from 1 makes the last step t = 1, exactly `to`, so the release causes no jump.
        // More steps mean finer strokes: 4 units in 40 steps move about 0.1 units per frame.
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            hole::Input::InjectMouseMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frame();
        }
        hole::Input::InjectMouseUp(to);
        Frame();
        Frame();
    }
    // Both ends are projected before the drag begins. The stroke is straight on the screen and so
    // on the ground as well, though perspective makes its steps there uneven.
    void DragOnGround(Vector3 from, Vector3 to, int steps) { Drag(ScreenOf(from), ScreenOf(to), steps); }

    // A copy by value, because a reload destroys the objects themselves and the level has to be
    // compared across it.
    struct Placed {
        std::string name;
        Vector3 position;
        std::vector<Vector3> points;  // a moving cube's
    };
    static std::vector<Placed> Registry() {
        std::vector<Placed> placed;
        for (SceneObject* object : SaveHandler::LiveObjects()) {
            Placed p{object->name(), object->transform().position(), {}};
            // Objects without a moving part keep an empty list, so Registry can treat every kind
            // of object alike.
            if (auto* item = object->GetComponentInChildren<MovingItem>()) p.points = item->MovePath;
            placed.push_back(p);
        }
        return placed;
    }
    // Compares by index, so the order of the objects has to survive saving and loading too. The
    // sizes are asserted before indexing; a failed assertion leaves only this helper, and the
    // calling test goes on.
    static void ExpectSame(const std::vector<Placed>& actual, const std::vector<Placed>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].name, expected[i].name) << i;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR((&actual[i].position.x)[axis], (&expected[i].position.x)[axis], 1e-4f)
                    << actual[i].name;
            }
            ASSERT_EQ(actual[i].points.size(), expected[i].points.size()) << actual[i].name;
            for (std::size_t k = 0; k < actual[i].points.size(); ++k) {
                // Path points are compared on the ground plane only; their height is not checked.
                EXPECT_NEAR(actual[i].points[k].x, expected[i].points[k].x, 1e-4f);
                EXPECT_NEAR(actual[i].points[k].z, expected[i].points[k].z, 1e-4f);
            }
        }
    }

    hole::testsupport::TempDataFolder folder;
};

}  // namespace

TEST_F(EditorScene, HoldsTheGameMachineryAndTheEditorsTools) {
    // What is dereferenced further on is asserted, so a missing manager ends the test instead of
    // crashing it; the rest is merely expected, so one run reports every gap.
    ASSERT_NE(GameManager::Instance.get(), nullptr);
    EXPECT_FALSE(GameManager::Instance->IsBrannocLevels);
    ASSERT_NE(GameManager::Instance->player.get(), nullptr);
    auto* generator = engine->FindObjectOfType<LevelGenerator>();
    ASSERT_NE(generator, nullptr);
    EXPECT_FALSE(generator->Colors.empty());
    EXPECT_NE(engine->FindObjectOfType<VibrationManager>(), nullptr);
    EXPECT_NE(DebugPanel::Instance.get(), nullptr);
    EXPECT_NE(SaveHandler::Instance.get(), nullptr);
    EXPECT_NE(UndoHandler::Instance.get(), nullptr);
    EXPECT_NE(EditorLevelFiles::Instance.get(), nullptr);
    EXPECT_EQ(Named("Editor Ground").layer(), 0);
    EXPECT_EQ(Named("Test").GetComponent<TestGame>()->Toggles.size(), 4u);
    for (const char* widget : {"Undo", "Test", "Back", "Game", "Save", "Open", "Paint Toggle", "Erase Toggle",
                               "Delete Toggle", "Pan Toggle", "Palette Switch", "Hole Path Button", "Zoom"}) {
        EXPECT_NE(engine->Find(widget), nullptr) << widget;
    }
}

TEST_F(EditorScene, OneToolAtATime) {
    // Turning a tool on turns the one that was on off, so a stroke never paints and erases at once.
    struct Step {
        const char* toggle;
        bool paint, erase, remove;
    };
    // The rows build on each other: each click starts with the tool that the row before left on.
    // That is why the third row must switch off the eraser and the fourth the delete tool.
    const Step steps[] = {
        {"Paint Toggle", true, false, false},
        {"Erase Toggle", false, true, false},
        {"Delete Toggle", false, false, true},
        {"Delete Toggle", false, false, false},  // clicked again: no tool
    };
    for (const Step& step : steps) {
        ClickWidget(step.toggle);
        EXPECT_EQ(DrawCubesHandler::Instance->isEnabled, step.paint) << step.toggle;
        EXPECT_EQ(DrawDeliteHandler::Instance->isEnabled, step.erase) << step.toggle;
        EXPECT_EQ(DeliteHandler::Instance->isEnabled, step.remove) << step.toggle;
    }
}

TEST_F(EditorScene, ALevelMadeWithTheMouseSurvivesATestRunAndPlaysInTheGame) {
    // Paint a stroke.
    ClickWidget("Paint Toggle");
    DragOnGround({-3, 0, -2}, {1, 0, -2}, 40);
    // A second click turns the brush off again, or the drags that follow would paint too.
    ClickWidget("Paint Toggle");
    // The number of blocks is left open beyond a minimum, and later counts are taken relative to
    // it.
    const std::size_t painted = SaveHandler::LiveObjects().size();
    ASSERT_GE(painted, 4u);

    // Drop a moving cube and draw its path.
    ClickWidget("Palette Switch");
    const Vector2 item = WidgetCentre("Moving Cube");
    Drag(item, ScreenOf({3, 0, 1}), 10);
    // Starts on the cube just dropped, so this stroke draws the cube's path. The count below grows
    // by one only: the path adds no object of its own.
    DragOnGround({3, 0, 1}, {3, 0, 5}, 16);
    ASSERT_EQ(SaveHandler::LiveObjects().size(), painted + 1);

    // Drop a train and confirm it.
    ASSERT_NE(engine->Find("Palette"), nullptr) << "the palette is open again";
    // A train takes two gestures. The drag leaves a pending instance at the spot, and the click on
    // it further down confirms the placement; the count is checked only after that.
    Drag(WidgetCentre("Train"), ScreenOf({-3, 0, 4}), 10);
    ASSERT_TRUE(TrainHandler::Instance->_cubeInstance) << "pressing the train item starts a placement";
    EXPECT_TRUE(TrainHandler::Instance->isCubePlaced);
    Click(ScreenOf({-3, 0, 4}));
    ASSERT_EQ(SaveHandler::LiveObjects().size(), painted + 2);

    // Draw the hole path.
    ClickWidget("Hole Path Button");
    // Twelve units in 30 moves are about 0.4 per frame, which is above the tool's spacing, so well
    // over ten points are expected.
    DragOnGround({0, 0, -6}, {0, 0, 6}, 30);
    ASSERT_GT(DrawHolePathHandler::path.size(), 10u);
    // A copy, since the reload and the opened file both fill the static list anew.
    const std::vector<Vector3> path = DrawHolePathHandler::path;

    // Save with Ctrl+S.
    hole::Input::InjectKeyDown(hole::KeyCode::LeftControl);
    // Control is still down in the frame that sees S and is let go only afterwards, so both keys
    // are seen together.
    hole::Input::InjectKeyPress(hole::KeyCode::S);
    Frame();
    hole::Input::InjectKeyUp(hole::KeyCode::LeftControl);
    Frame();
    const auto saved = EditorLevelFiles::Instance->FileOf(EditorLevelFiles::Instance->LevelName);
    ASSERT_TRUE(std::filesystem::exists(saved)) << EditorLevelFiles::Instance->message();
    // Taken before the test run starts. Both the level brought back by the reload and the one
    // opened from the file are held against this snapshot.
    const auto placed = Registry();

    // Test-play until the level ends and the editor scene has loaded again.
    hole::Ref<SaveHandler> before = SaveHandler::Instance;
    ClickWidget("Test");
    EXPECT_TRUE(TestGame::isTesting);
    ASSERT_LT(FramesUntilReloaded(before), kReloadFrames) << "the test run never ended";
    StepFrames(3);
    EXPECT_FALSE(TestGame::isTesting);  // the reloaded editor has its rig in the editor area

    // The level is back from the autosave, the drawn path too.
    ExpectSame(Registry(), placed);
    // Only the number of points is compared here; their coordinates follow once the saved file is
    // open.
    EXPECT_EQ(DrawHolePathHandler::path.size(), path.size());

    // The saved file opens to the same level.
    ASSERT_TRUE(EditorLevelFiles::Instance->OpenFrom(saved)) << EditorLevelFiles::Instance->message();
    StepFrames(2);
    ExpectSame(Registry(), placed);
    ASSERT_EQ(DrawHolePathHandler::path.size(), path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(DrawHolePathHandler::path[i].x, path[i].x, 1e-4f);
        EXPECT_NEAR(DrawHolePathHandler::path[i].z, path[i].z, 1e-4f);
    }

    // And the game plays it: the pilot wins it.
    const auto result =
        hole::test::RunHole("--headless --autoplay --levels 1 --frames 3000 --scene game --level-file " +
                            saved.string() + " --data-dir " + (folder.path() / "game").string());
    // The exit code alone does not say how the level went, so the output must also report the win.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("level 1 (template 0): won after"), std::string::npos) << result.output;
}

TEST_F(EditorScene, TheOpenWindowSwallowsThePointerSoTheBrushPaintsNothingUnderIt) {
    ClickWidget("Paint Toggle");
    ClickWidget("Open");
    // Asserted first, because an empty level after the stroke would prove nothing if the window
    // had not opened.
    ASSERT_TRUE(EditorLevelFiles::Instance->isFileListShown());
    // The window covers EditorLevelFiles::kWindowArea (GUI pixels, y down); a stroke through it.
    const float top = 960.0f;
    // Input counts y from the bottom and the window's area from the top, so 960 - 500 = 460 is the
    // GUI row 500.
    Drag({150.0f, top - 500.0f}, {400.0f, top - 500.0f}, 20);
    EXPECT_TRUE(SaveHandler::LiveObjects().empty());
    // Closed again, the same stroke paints.
    ClickWidget("Open");
    // Repeats the stroke with the brush still on and the window gone. That it paints now shows the
    // window, not a badly placed stroke, kept the level empty before.
    Drag({150.0f, top - 500.0f}, {400.0f, top - 500.0f}, 20);
    EXPECT_FALSE(SaveHandler::LiveObjects().empty());
}

TEST_F(EditorScene, TheHintsAndTheLevelWindowStayClearOfEveryButton) {
    // Rectangles in GUI pixels (y down), as the GUI pass draws.
    struct Box {
        std::string name;
        float left, top, right, bottom;
    };
    // Widget corners count y from the bottom, so top and bottom swap as they are flipped: on a
    // screen 960 high, a widget from y 100 to 160 becomes a box from 800 to 860.
    auto boxOf = [](const SceneObject& widget) {
        Vector2 corners[4];
        widget.GetComponent<hole::UIRect>()->GetScreenCorners(corners);
        const float height = static_cast<float>(hole::Screen::height());
        return Box{widget.name(), corners[0].x, height - corners[2].y, corners[2].x, height - corners[0].y};
    };
    auto gui = [](const std::string& name, hole::GuiRect r) {
        return Box{name, r.x, r.y, r.x + r.width, r.y + r.height};
    };
    // The hint panels are reached through their parents' transforms, because Named reports active
    // objects only.
    const std::vector<Box> shown = {
        boxOf(Named("Drawing Hint").transform().Find("Hint")->gameObject()),
        boxOf(Named("Placement Hint").transform().Find("Placement Panel")->gameObject()),
        gui("message line", EditorLevelFiles::kMessageArea),
        gui("Open window", EditorLevelFiles::kWindowArea),
    };
    for (const char* button : {"Undo", "Test", "Back", "Game", "Save", "Open", "TuningSwitch", "Paint Toggle",
                               "Erase Toggle", "Delete Toggle", "Palette Switch", "Hole Path Button"}) {
        const Box b = boxOf(Named(button));
        for (const Box& s : shown) {
            // Two boxes are apart when one ends before the other begins on either axis. Touching
            // edges pass: a box ending at x 100 does not cover a button starting at 100.
            const bool apart =
                s.right <= b.left || b.right <= s.left || s.bottom <= b.top || b.bottom <= s.top;
            EXPECT_TRUE(apart) << s.name << " covers " << button;
        }
    }
}

TEST_F(EditorScene, ATrainTakenOffTheLevelTakesItsDottedTrailAlong) {
    // Counts the sprites whose names begin with "Dot"; rfind with position 0 can match only at the
    // start. Objects already marked as destroyed are left out, as the search may still return
    // them.
    auto dots = [&] {
        int count = 0;
        for (hole::SpriteRenderer* sprite : engine->FindObjectsOfType<hole::SpriteRenderer>())
            count += sprite->gameObject().name().rfind("Dot", 0) == 0 && !sprite->gameObject().IsDestroyed()
                         ? 1
                         : 0;
        return count;
    };
    // The baseline lets the test work with differences, whatever dots the scene has to begin with.
    const int before = dots();
    // Drags the train in and confirms it with a click on the same spot. It needs the palette open,
    // since the item is looked up by name each time.
    auto placeTrain = [&] {
        Drag(WidgetCentre("Train"), ScreenOf({-3, 0, 4}), 10);
        Click(ScreenOf({-3, 0, 4}));
    };
    ClickWidget("Palette Switch");
    placeTrain();
    ASSERT_EQ(SaveHandler::LiveObjects().size(), 1u);
    const int laid = dots() - before;
    ASSERT_GT(laid, 0);

    ClickWidget("Undo");
    EXPECT_TRUE(SaveHandler::LiveObjects().empty());
    EXPECT_EQ(dots(), before) << "undone, the train leaves no trail behind";
    // Laying the same number of dots again shows that the undone train left nothing behind that
    // would change the new trail.
    placeTrain();
    EXPECT_EQ(dots() - before, laid) << "placed on the same spot again, it lays its trail again";

    ClickWidget("Palette Switch");
    ClickWidget("Erase Toggle");
    // Half a unit is enough, as the stroke starts right on the train.
    DragOnGround({-3, 0, 4}, {-2.5f, 0, 4}, 4);
    ClickWidget("Erase Toggle");
    EXPECT_TRUE(SaveHandler::LiveObjects().empty());
    EXPECT_EQ(dots(), before) << "erased";
    // Erasing can be undone as well: the train has to return to the list of live objects and its
    // dots with it.
    ClickWidget("Undo");
    ASSERT_EQ(SaveHandler::LiveObjects().size(), 1u);
    EXPECT_EQ(dots() - before, laid) << "brought back by undo, with its trail";
}

TEST_F(EditorScene, ABlockDroppedAfterBackIsThereAgainAfterTheTestRunsReload) {
    ClickWidget("Test");
    // Back ends the testing state but not the run, so the drop below happens while the test copy
    // is still going.
    ClickWidget("Back");
    EXPECT_FALSE(TestGame::isTesting);
    // The drop ends in the GUI pass of the release's frame.
    ClickWidget("Palette Switch");
    Drag(WidgetCentre("Static Cube"), ScreenOf({2, 0, -3}), 10);
    // The level was empty when Test was clicked. A save made only at that moment would bring
    // nothing back, so the block's return shows that the later drop was kept.
    ASSERT_EQ(SaveHandler::LiveObjects().size(), 1u);

    // The test copy runs on to its end; the scene reloads.
    hole::Ref<SaveHandler> before = SaveHandler::Instance;
    ASSERT_LT(FramesUntilReloaded(before), kReloadFrames) << "the test run never ended";
    StepFrames(3);
    const auto placed = Registry();
    // Asserted before the first entry is read, and it also rules out the block coming back twice.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].name, "Static Cube");
    // The drop goes from a world point to the screen and back, so the position is compared
    // loosely, to within 0.05 units.
    EXPECT_NEAR(placed[0].position.x, 2.0f, 0.05f);
    EXPECT_NEAR(placed[0].position.z, -3.0f, 0.05f);
}
