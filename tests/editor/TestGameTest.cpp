// Test play, and the level files the editor saves, opens and autosaves.

#include <gtest/gtest.h>

#include <fstream>

#include "app/HoleProcess.h"
#include "editor/BackToEditor.h"
#include "editor/DrawHolePathHandler.h"
#include "editor/EditorLevelFiles.h"
#include "editor/EditorToolsFixture.h"
#include "editor/SaveHandler.h"
#include "editor/TestGame.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "levels/LevelGenerator.h"
#include "paths/MovePathEditor.h"
#include "paths/MovingItem.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Toggle.h"

using hole::SceneObject;
using hole::Vector3;

namespace {

// Runs test play and the level files against one small editor scene, loaded from this text. The
// fixture places and registers objects, clicks the test button, then looks at the level copy built
// under Test Area. TestGame finds its targets by id, so NewScene, NewPath and Toggles must match
// the ids 1 to 4. Test Area stands at x = -200, which is where the expected positions get their
// offset: a point at x = 3 is found at -197 in the copy. The registry, the hole path and the test
// flags are static, so they outlive scenes and have to be reset between tests.
constexpr const char* kEditor = R"({"objects": [
  {"name": "Editor", "components": [{"type": "SaveHandler"}, {"type": "UndoHandler"}]},
  {"name": "Hole Path", "components": [{"type": "LineRenderer"}, {"type": "DrawHolePathHandler"}]},
  {"id": 1, "name": "Test Area", "position": [-200, 0, 0]},
  {"id": 2, "name": "Level Root", "components": [{"type": "MovePath"}]},
  {"id": 3, "name": "Brush", "components": [{"type": "Toggle", "isOn": true}]},
  {"id": 4, "name": "Eraser", "components": [{"type": "Toggle"}]},
  {"name": "Test", "components": [{"type": "Button"},
     {"type": "TestGame", "NewScene": 1, "NewPath": 2, "Toggles": [3, 4]}]},
  {"name": "Back", "components": [{"type": "Button"}, {"type": "BackToEditor"}]},
  {"name": "Files", "components": [{"type": "EditorLevelFiles",
     "GroundTemplate": "templates/editor/level_ground.json", "WinTemplate": "templates/editor/level_finish.json"}]},
  {"name": "Hole", "position": [0, 0, -5], "components": [{"type": "Player"}]}]})";

class TestPlay : public editortest::EditorToolsFixture {
protected:
    // The statics are cleared before Load, because components of the new scene read them as they
    // start. A reopenAutosave left true, for instance, would make the Files object bring back an
    // earlier autosave.
    TestPlay() {
        SaveHandler::objects.clear();
        TestGame::isTesting = false;
        EditorLevelFiles::reopenAutosave = false;
        Load(kEditor);
        // A game controller that has not started: test play only reaches the hole through it.
        SceneObject* holder = engine->CreateObject("GameManager");
        // Deactivated before the component is added, so the manager never sits on an active
        // object. That is why its player and the static Instance are filled in by hand below.
        holder->SetActive(false);
        GameManager* manager = holder->AddComponent<GameManager>();
        manager->player = hole::Ref<Player>(Named("Hole").GetComponent<Player>());
        GameManager::Instance = hole::Ref<GameManager>(manager);
        StepFrames(1);
        test = Named("Test").GetComponent<TestGame>();
        // CameraRig is not among the objects of kEditor, so this lookup relies on it being
        // supplied from elsewhere.
        rig = &Named("CameraRig");
    }
    // Runs before the base fixture's destructor, so the static references are let go before the
    // base is torn down.
    ~TestPlay() override {
        SaveHandler::objects.clear();
        TestGame::isTesting = false;
        GameManager::Instance.reset();
    }

    // Registers the root as the editor's tools would, which is what puts it into the test copy and
    // the saved file. An object that is only instantiated would be in neither.
    SceneObject* PlaceTemplate(const std::string& path, Vector3 at) {
        SceneObject* root = hole::Instantiate(hole::TemplateRef::FromFile(path));
        root->transform().SetPosition(at);
        SaveHandler::Instance->AddObject(root);
        return root;
    }
    SceneObject& TestArea() { return Named("Test Area"); }
    // The objects of the current level copy.
    std::vector<SceneObject*> Copies() {
        // Goes down two steps: the children of Test Area are level copies, and their children are
        // the copied objects. A level replaced by a newer run can still be listed after its
        // destruction, so destroyed ones are skipped. The result keeps child order, which callers
        // use to tell the copies apart by index.
        std::vector<SceneObject*> copies;
        for (hole::Transform* level : TestArea().transform().children()) {
            if (level->gameObject().IsDestroyed()) continue;
            for (hole::Transform* copy : level->children()) copies.push_back(&copy->gameObject());
        }
        return copies;
    }
    Player& Hole() { return *Named("Hole").GetComponent<Player>(); }

    TestGame* test = nullptr;
    SceneObject* rig = nullptr;
};

}  // namespace

TEST_F(TestPlay, AnEmptyLevelMakesOnlyTheLevelCopyResetsTheHoleAndMovesTheRigOnce) {
    // Values a fresh hole would not have, so the zeros expected below can only come from the
    // reset.
    Hole()._currentIndex = 7;
    Hole()._eatenBlocks = 3;
    test->OnClock();
    StepFrames(1);
    // The level copy itself is made even when nothing is registered; only its list of children is
    // empty.
    EXPECT_EQ(TestArea().transform().childCount(), 1);
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(Hole()._currentIndex, 0);
    EXPECT_EQ(Hole().state, Player::State::DefaultMoving);
    EXPECT_TRUE(Hole().IsTesting);
    EXPECT_EQ(Hole()._eatenBlocks, 0);
    // No path is drawn in this test, so the hole keeps its place from the scene. With a path it
    // would go to the first point, shifted to the test area.
    EXPECT_EQ(Named("Hole").transform().position(), Vector3(0, 0, -5));
    EXPECT_EQ(rig->transform().position(), Vector3(-200, 0, 0));
    EXPECT_TRUE(TestGame::isTesting);

    // A second run only rebuilds: one copy remains, the rig does not move again.
    test->OnClock();
    StepFrames(1);
    EXPECT_EQ(TestArea().transform().childCount(), 1);
    // A second shift by the same offset would have left the rig at -400.
    EXPECT_EQ(rig->transform().position(), Vector3(-200, 0, 0));
}

TEST_F(TestPlay, BackReturnsTheRigAndBackWithoutATestDoesNothing) {
    auto* back = Named("Back").GetComponent<BackToEditor>();
    // Without a running test there is no shift to take back; applying one anyway would put the rig
    // at +200.
    back->OnClock();
    EXPECT_EQ(rig->transform().position(), Vector3(0, 0, 0));
    EXPECT_FALSE(TestGame::isTesting);
    test->OnClock();
    back->OnClock();
    // The second run shows that Back undid both the move and the flag. Had the flag stayed set,
    // the rig would not move again and would end at 0; had only the move been left in place, it
    // would end at -400.
    test->OnClock();
    StepFrames(1);
    EXPECT_EQ(rig->transform().position(), Vector3(-200, 0, 0));
}

TEST_F(TestPlay, CopiesAreShiftedAndPlayingWhileTheSourcesKeepTheirOwn) {
    SceneObject* mover = PlaceTemplate("templates/editor/moving_cube.json", {0, 0.225f, 5});
    // The path points are world points, not relative to the cube, so moving the copied root alone
    // would not carry them along.
    mover->GetComponentInChildren<MovingItem>()->MovePath = {{0, 0, 5}, {3, 0, 5}};
    SaveHandler::Instance->AddObject(mover);  // registered twice: two copies
    SceneObject* train = PlaceTemplate("templates/editor/train.json", {2, 0, 0});
    // Read from the source before the run, as the base for the shifted point expected of the copy.
    const Vector3 trackStart = train->GetComponentInChildren<MovePathEditor>()->Positions[0].EndPoint;
    DrawHolePathHandler::path = {{1, 0, 4}, {1, 0, 9}};
    StepFrames(1);

    test->OnClock();
    StepFrames(1);
    const auto copies = Copies();
    // Two entries for the mover and one for the train, in the order of registration: indexes 0 and
    // 1 are the mover's copies, 2 is the train's. The assert stops the test before a wrong index
    // is used.
    ASSERT_EQ(copies.size(), 3u);
    auto* copied = copies[0]->GetComponentInChildren<MovingItem>();
    // Only x changes: 0 - 200 = -200 and 3 - 200 = -197, with y and z as in the source.
    EXPECT_EQ(copied->MovePath, (std::vector<Vector3>{{-200, 0, 5}, {-197, 0, 5}}));
    // The copy has to be running and moved by physics, since it is being played and not edited.
    EXPECT_FALSE(copied->isStopped);
    EXPECT_FALSE(copies[0]->GetComponentInChildren<hole::Rigidbody>()->isKinematic());
    EXPECT_EQ(copies[0]->transform().position(), Vector3(-200, 0.225f, 5));
    // The source's points are unshifted, so the copy must own its list. A shared one would damage
    // the level being edited, and each run would shift it further.
    EXPECT_EQ(mover->GetComponentInChildren<MovingItem>()->MovePath,
              (std::vector<Vector3>{{0, 0, 5}, {3, 0, 5}}));
    // The train's track, world points fixed when it was made, moves with its copy.
    const Vector3 copiedTrack = copies[2]->GetComponentInChildren<MovePathEditor>()->Positions[0].EndPoint;
    EXPECT_EQ(copiedTrack, trackStart + Vector3(-200, 0, 0));
    // The hole starts at the first path point, (1, 0, 4), plus the offset: 1 - 200 = -199. Its
    // scene position at z = -5 no longer counts.
    EXPECT_EQ(Named("Hole").transform().position(), Vector3(-199, 0, 4));
}

TEST_F(TestPlay, ToggleThatIsOnIsToldOnceAndOneThatIsOffIsLeftAlone) {
    int brushCalls = 0, eraserCalls = 0;
    // Starts as true so that the false expected below proves the listener was called with false.
    bool brushValue = true;
    Named("Brush").GetComponent<hole::Toggle>()->onValueChanged.AddListener([&](bool v) {
        ++brushCalls;
        brushValue = v;
    });
    Named("Eraser").GetComponent<hole::Toggle>()->onValueChanged.AddListener([&](bool) { ++eraserCalls; });
    // No frame is stepped afterwards: the toggle must be switched off, and its listeners told,
    // within the click itself.
    test->OnClock();
    EXPECT_EQ(brushCalls, 1);
    EXPECT_FALSE(brushValue);
    EXPECT_FALSE(Named("Brush").GetComponent<hole::Toggle>()->isOn());
    EXPECT_EQ(eraserCalls, 0);
}

TEST_F(TestPlay, ATestRunWritesTheAutosaveAndTheReloadedEditorFindsTheLevelAsItWas) {
    SceneObject* mover = PlaceTemplate("templates/editor/moving_cube.json", {1.5f, 0.225f, 2.25f});
    mover->GetComponentInChildren<MovingItem>()->MovePath = {{1.5f, 0.225f, 2.25f}, {1.5f, 0.225f, 6}};
    PlaceTemplate("templates/editor/static_cube.json", {-2.125f, 0.5f, 3});
    DrawHolePathHandler::path = {{0, 0, -4}, {0.5f, 0, 0}, {0, 0, 6}};
    Named("Files").GetComponent<EditorLevelFiles>()->LevelName = "canyon";
    StepFrames(1);
    test->OnClock();
    // Checked straight after the click, so the autosave must be written during OnClock and not in
    // a later frame.
    ASSERT_TRUE(std::filesystem::exists(EditorLevelFiles::AutosaveFile()));
    EXPECT_TRUE(EditorLevelFiles::reopenAutosave);

    // What the reload does: every registered object gone, the registry pruned when the scene loads.
    for (SceneObject* object : SaveHandler::LiveObjects()) engine->Destroy(object);
    // Destroy takes effect at the end of the frame. Until it has passed, the registry's entries
    // would still refer to objects that exist, and the prune could not drop them.
    StepFrames(1);
    SaveHandler::PruneDeadEntries();
    EXPECT_TRUE(SaveHandler::objects.empty());
    // The path is static and would survive by itself. Emptying it makes sure the points compared
    // below were read back.
    DrawHolePathHandler::path.clear();
    SceneObject* files = engine->CreateObject("Files again");
    // The new component finds reopenAutosave set by the run and reopens the level during the next
    // frame. Its LevelName is not assigned here, so the expected name has to be carried across the
    // reload.
    auto* reloaded = files->AddComponent<EditorLevelFiles>();
    StepFrames(1);
    EXPECT_EQ(reloaded->LevelName, "canyon") << "the next Save goes to the designer's own file";

    const auto restored = SaveHandler::LiveObjects();
    // The objects come back in the order they were registered, the mover first and the static cube
    // second, and the indexes below rely on it.
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0]->name(), "Moving Cube");
    EXPECT_NEAR(restored[0]->transform().position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(restored[0]->transform().position().z, 2.25f, 1e-4f);
    EXPECT_EQ(restored[0]->GetComponentInChildren<MovingItem>()->MovePath,
              (std::vector<Vector3>{{1.5f, 0.225f, 2.25f}, {1.5f, 0.225f, 6}}));
    EXPECT_NEAR(restored[1]->transform().position().x, -2.125f, 1e-4f);
    EXPECT_EQ(DrawHolePathHandler::path, (std::vector<Vector3>{{0, 0, -4}, {0.5f, 0, 0}, {0, 0, 6}}));
    // The request is used up by one reopening, so an editor started later does not load the
    // autosave again.
    EXPECT_FALSE(EditorLevelFiles::reopenAutosave);
}

TEST_F(TestPlay, EditsMadeAfterBackSurviveTheRunsReloadAndTheEditorSaysHowTheRunEnded) {
    struct Case {
        bool won;
        const char* says;
    };
    // The counter is static and shared with other tests, so its value is kept here and put back at
    // the end.
    const int completed = LevelGenerator::_currentLevelDisplay;
    LevelGenerator::_currentLevelDisplay = 7;  // levels won before this run
    // Both passes do the same work and differ only in whether the counter grows from 7 to 8. The
    // message about the run's end must therefore follow from that comparison.
    for (const Case& c : {Case{false, "Test run failed"}, Case{true, "Test run won"}}) {
        SCOPED_TRACE(c.says);
        // Fetched anew in each pass, because the component used in the first pass is destroyed in
        // its reload and another one takes its place.
        EditorLevelFiles* files = EditorLevelFiles::Instance.get();
        ASSERT_NE(files, nullptr);
        files->LevelName = "canyon";
        PlaceTemplate("templates/editor/static_cube.json", {-2, 0.5f, 3});
        StepFrames(1);
        // This click saves a level of one block named canyon. The three blocks and the new name
        // expected after the reload therefore need a later save, made after Back.
        test->OnClock();
        Named("Back").GetComponent<BackToEditor>()->OnClock();

        // While the test copy still runs: two more blocks, each placement ending with a click as
        // the tools' do, and a new name.
        files->LevelName = "canyon_2";
        for (const Vector3 at : {Vector3{2, 0.5f, -3}, Vector3{3, 0.5f, 1}}) {
            PressAt({5, 5});
            PlaceTemplate("templates/editor/static_cube.json", at);
            ReleaseAt({5, 5});
            StepFrames(1);
        }
        if (c.won) ++LevelGenerator::_currentLevelDisplay;  // what a win stores

        // The reload: the editor's objects go, a new level window comes.
        engine->Destroy(&files->gameObject());
        for (SceneObject* object : SaveHandler::LiveObjects()) engine->Destroy(object);
        StepFrames(1);
        SaveHandler::PruneDeadEntries();
        auto* reloaded = engine->CreateObject("Files again")->AddComponent<EditorLevelFiles>();
        StepFrames(1);
        EXPECT_EQ(SaveHandler::LiveObjects().size(), 3u) << "the blocks placed after Back are back too";
        EXPECT_EQ(reloaded->LevelName, "canyon_2");
        // rfind with position 0 can match only at the very start, so this tests that the message
        // begins with the given words.
        EXPECT_EQ(reloaded->message().rfind(c.says, 0), 0u) << reloaded->message();

        // Leaves nothing for the next pass, which must count its own three blocks and compare with
        // 7 levels again.
        for (SceneObject* object : SaveHandler::LiveObjects()) engine->Destroy(object);
        StepFrames(1);
        SaveHandler::objects.clear();
        LevelGenerator::_currentLevelDisplay = 7;
    }
    LevelGenerator::_currentLevelDisplay = completed;
}

TEST_F(TestPlay, ABrokenFileGivesOneMessageAndLeavesTheEditorAsItWas) {
    // One cube and one path point are the state that two failed openings must leave untouched.
    SceneObject* cube = PlaceTemplate("templates/editor/static_cube.json", {1, 0.5f, 1});
    DrawHolePathHandler::path = {{0, 0, 0}};
    const auto broken = folder.path() / "broken.json";
    // Valid JSON with text where a number belongs, so the failure comes from reading the field and
    // the message can name both object and field.
    std::ofstream(broken) << R"({"objects": [{"name": "Level", "children": [
        {"name": "Heavy Block", "components": [{"type": "Rigidbody", "mass": "heavy"}]}]}]})";
    auto* files = Named("Files").GetComponent<EditorLevelFiles>();
    EXPECT_FALSE(files->OpenFrom(broken));
    EXPECT_EQ(files->message().rfind("Not opened: broken.json: object 'Heavy Block': field 'mass'", 0), 0u)
        << files->message();
    EXPECT_EQ(files->message().find(folder.path().string()), std::string::npos)
        << "the file by its name: the full path is in the log";
    EXPECT_EQ(files->statusLine(), files->message()) << "short enough for the status line";

    // A parse error is longer than the status line's two lines: cut at a word, pointing at the
    // Open window, which shows it whole.
    const auto cut = folder.path() / "cut.json";
    // The text ends inside an array, so here the parser itself fails, before any object is read.
    std::ofstream(cut) << R"({"objects": [{"name": "Level", "children": [)";
    EXPECT_FALSE(files->OpenFrom(cut));
    const std::string line = files->statusLine();
    const std::string more = " ... (Open shows all)";
    ASSERT_GT(files->message().size(), line.size()) << files->message();
    EXPECT_LE(line.size(), 96u) << line;
    // Guards the subtractions below: the sizes are unsigned, and a line shorter than the suffix
    // would wrap around to a huge position.
    ASSERT_GT(line.size(), more.size());
    EXPECT_EQ(line.substr(line.size() - more.size()), more) << line;
    // What remains must be an unchanged beginning of the full message, followed there by a space.
    // The suffix has 21 characters, so at most 75 of the 96 are left for it.
    const std::string kept = line.substr(0, line.size() - more.size());
    EXPECT_EQ(files->message().rfind(kept, 0), 0u) << line;
    EXPECT_EQ(files->message()[kept.size()], ' ') << "cut at a word";
    // Compares pointers, so the very same cube must still be registered, not an equal one built
    // again.
    EXPECT_EQ(SaveHandler::LiveObjects(), std::vector<SceneObject*>{cube});
    EXPECT_EQ(DrawHolePathHandler::path.size(), 1u);
    // The registry would not show an object that was created and then abandoned; the search by
    // name does.
    EXPECT_EQ(engine->Find("Heavy Block"), nullptr);
}

TEST_F(TestPlay, AShippedLevelOpensAsEditableObjectsAndASavedLevelPlaysInTheGame) {
    auto* files = Named("Files").GetComponent<EditorLevelFiles>();
    ASSERT_TRUE(files->OpenFrom(hole::AssetPaths::Resolve("templates/levels/level01.json")));
    StepFrames(1);
    EXPECT_GT(SaveHandler::LiveObjects().size(), 10u);  // walls, blocks and the guard, not the ground
    // The ground is left out of the registry, so the tools cannot select or erase it as a placed
    // object.
    for (SceneObject* object : SaveHandler::LiveObjects()) EXPECT_NE(object->name(), "Ground");
    // Must stop the test on an empty path, since front() on an empty vector is undefined.
    ASSERT_FALSE(DrawHolePathHandler::path.empty());
    EXPECT_NEAR(DrawHolePathHandler::path.front().x, -4.9f, 1e-4f);

    const auto saved = folder.path() / "from_level01.json";
    ASSERT_TRUE(files->SaveTo(saved));
    // Plays the saved file in the real game with its data kept under the test's own folder, so the
    // editor's output is judged by the program that has to read it.
    const auto result =
        hole::test::RunHole("--headless --autoplay --levels 1 --scene game --level-file " + saved.string() +
                            " --data-dir " + (folder.path() / "game").string());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The game plays the file to its end: the level is won or failed, not refused.
    EXPECT_TRUE(result.output.find("level 1 (template 0): won after") != std::string::npos ||
                result.output.find("level 1 (template 0): failed after") != std::string::npos)
        << result.output;
}
