// `hole-level track` against the game itself: a small level played headless as the game plays it,
// positions taken after every physics step, must be what the command printed for those steps.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/RegisterTypes.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "leveltool/LevelPlay.h"
#include "leveltool/LevelSession.h"
#include "leveltool/LevelTool.h"
#include "leveltool/LevelTrack.h"
#include "levels/LevelGenerator.h"
#include "paths/MovePath.h"
#include "platform/assets/SceneDocument.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/Input.h"
#include "support/LevelToolRun.h"

namespace fs = std::filesystem;
using hole::Vector3;

namespace {

// A path of many short curves between two straights (where a copy of the hole's movement would
// drift), and beside it, out of the hole's way and harmless, one mover of each kind.
const char* kLevel = R"({"objects": [{"id": 1, "name": "Track Fixture", "components": [
    {"type": "MovePath", "PlayerPath": 2}], "children": [
  {"name": "PlayerPath", "position": [0, 0, -6], "components": [{"type": "MovePathEditor", "id": 2, "Positions": [
     {"EndPoint": [0, 0, -4]},
     {"EndPoint": [0.8, 0, -3.2], "IsBezier": true, "BezierHelper": [0.8, 0, -4]},
     {"EndPoint": [0, 0, -2.4], "IsBezier": true, "BezierHelper": [0, 0, -3.2]},
     {"EndPoint": [-0.8, 0, -1.6], "IsBezier": true, "BezierHelper": [-0.8, 0, -2.4]},
     {"EndPoint": [0, 0, -0.8], "IsBezier": true, "BezierHelper": [0, 0, -1.6]},
     {"EndPoint": [0.6, 0, -0.2], "IsBezier": true, "BezierHelper": [0.6, 0, -0.8]},
     {"EndPoint": [0, 0, 0.4], "IsBezier": true, "BezierHelper": [0, 0, -0.2]},
     {"EndPoint": [0, 0, 4]}]}]},
  {"template": "templates/blocks/win_object.json", "position": [0, 0.35, 4]},
  {"name": "Mover", "position": [4, 0.2, -5], "scale": [0.4, 0.4, 0.4], "components": [
     {"type": "MeshRenderer", "mesh": "Cube", "material": "materials/key.json"},
     {"type": "Rigidbody", "mass": 0.5, "isKinematic": true, "useGravity": false},
     {"type": "BoxCollider"},
     {"type": "MovingItem", "Speed": 3, "DontUpdateSpeed": true, "MovePath": [[4, 0.2, -5], [4, 0.2, 2]]}]},
  {"name": "Orbiter", "position": [-3, 0.25, -4], "scale": [0.5, 0.5, 0.5], "components": [
     {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/enemy.json"},
     {"type": "Rigidbody", "mass": 20, "useGravity": false, "constraints": 112},
     {"type": "SphereCollider", "radius": 0.5},
     {"type": "MovingRound", "Pivvot": [-4, 0.25, -4], "Speed": 3, "DontUpdateSpeed": true}]},
  {"name": "Looper", "position": [3, 0.2, 4], "scale": [0.4, 0.4, 0.4], "components": [
     {"type": "MovePathEditor", "IsLooped": true, "Positions": [{"EndPoint": [5, 0.2, 4]},
        {"EndPoint": [5, 0.2, 6], "IsBezier": true, "BezierHelper": [6, 0.2, 5]}, {"EndPoint": [3, 0.2, 6]}]},
     {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/enemy.json"},
     {"type": "Rigidbody", "mass": 1, "isKinematic": true, "useGravity": false},
     {"type": "SphereCollider", "radius": 0.5},
     {"type": "MoveByPath", "Side": true, "Speed": 2}]},
  {"id": 30, "name": "Train", "position": [-6.2, 0.225, -6], "components": [
     {"type": "MovePathEditor", "Positions": [{"EndPoint": [-6.2, 0.225, 6]}]},
     {"type": "EnemyTrain", "Speed": 3, "TrainTrashHold": 1.5, "TrainSize": 2, "SphereObject": 31, "From": 32,
      "To": 33, "IsPlaying": true, "AutoStart": true, "DontUpdateValues": true}],
   "children": [
     {"id": 31, "name": "Car", "active": false, "scale": [0.45, 0.45, 0.45], "components": [
        {"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/enemy.json"},
        {"type": "Rigidbody", "mass": 1, "isKinematic": true, "useGravity": false},
        {"type": "SphereCollider", "radius": 0.45},
        {"type": "MoveByPath", "Side": true}]},
     {"id": 32, "name": "From"}, {"id": 33, "name": "To"}]}]}]})";

// Counts the physics steps from its creation on.
class StepCounter : public hole::Component {
public:
    // A frame may pass without a physics step. The count lets PlayGame tell such frames from those
    // that moved something.
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

using Ground = std::vector<double>;  // (x, z), empty: not there

// The height is dropped, because the command prints x and z alone.
Ground OnGround(Vector3 p) {
    return {p.x, p.z};
}

// A JSON null becomes an empty Ground, the same mark that PlayGame uses for a car that has gone.
Ground Parse(const nlohmann::json& value) {
    return value.is_null() ? Ground{} : Ground{value[0].get<double>(), value[1].get<double>()};
}

// The game's own run of the level from the first touch: every physics step the hole, each named
// mover and each car a train has out (in the order the spawner made them).
struct GameRun {
    // One index means the same step in all three members. Index 0 is the state at the first touch,
    // before a counted step has run.
    std::vector<Ground> hole;
    std::map<std::string, std::vector<Ground>> movers;
    // The inner list grows as cars are released. A car that has gone leaves an empty entry, so the
    // cars after it keep their index.
    std::vector<std::vector<Ground>> cars;  // per step, the train's cars
};

class LevelTrackTest : public ::testing::Test {
protected:
    LevelTrackTest() {
        hole::Log::SetEchoToStderr(false);
        hole_app::RegisterAllTypes();
        level = folder.path() / "track.json";
        // The temporary stream is closed at the end of the statement, before the tool or a session
        // reads the file.
        std::ofstream(level) << kLevel;
    }
    ~LevelTrackTest() override {
        // The document cache is static, so it is emptied before the next test writes its own
        // level.
        hole::SceneDocuments::ClearCache();
        hole::Log::SetEchoToStderr(true);
    }

    int Run(std::vector<std::string> args) { return level_tool_test::RunTool(std::move(args), out, err); }

    // Plays the level in a real session up to the first touch, then records one row for each
    // physics step until there are as many rows as the command printed. On a failed start it
    // returns an empty run, which the caller's size check reports.
    GameRun PlayGame(double touchAt, bool hold, int steps) {
        GameRun run;
        level_tool::PlayRequest request{"track", 0, level.string()};
        level_tool::LevelSession session(request, "scenes/game.json", hole_app::AutoplayMode::Hold);
        std::string error;
        EXPECT_TRUE(session.Load(error)) << error;
        GameManager* manager = level_tool::RunToFirstTouch(session, touchAt, error);
        // EXPECT is used here because the fatal ASSERT macros need a function that returns void,
        // so the null case is left by hand below.
        EXPECT_NE(manager, nullptr) << error;
        if (!manager) return run;
        hole::Engine& engine = session.engine();
        // The counter is created after the first touch, which makes its zero the same moment as
        // the command's step 0.
        StepCounter* counter = engine.CreateObject("Step counter")->AddComponent<StepCounter>();
        hole::SceneObject& root = manager->LevelGenerator->CurrentLevel->gameObject();
        Player& player = *manager->player;
        // For the free run the finger is lifted before the next engine step, so the level goes on
        // without the screen being held.
        if (!hold) {
            hole::Input::InjectPointerUp({hole::Screen::width() * 0.5f, hole::Screen::height() * 0.3f});
        }
        // A Ref tests as false once its object has been destroyed, which a raw pointer could not
        // tell. That is how a car that has gone is noticed below.
        std::vector<hole::Ref<hole::SceneObject>> made;  // the train's cars, in the order they came
        auto record = [&] {
            run.hole.push_back(OnGround(player.transform().position()));
            for (const char* name : {"Mover", "Orbiter", "Looper"})
                run.movers[name].push_back(OnGround(root.transform().Find(name)->position()));
            hole::Transform* train = root.transform().Find("Train");
            for (hole::Transform* child : train->children()) {
                hole::SceneObject& object = child->gameObject();
                // The two markers and the inactive car that serves as the pattern are also
                // children of the train, and none of them is a released car.
                if (object.name() == "From" || object.name() == "To" || !object.activeSelf()) continue;
                bool known = false;
                for (const auto& car : made) known = known || car.get() == &object;
                // A car gets its index when it is first seen and keeps it, so the list does not
                // shift when an earlier car disappears.
                if (!known) made.push_back(hole::Ref<hole::SceneObject>(&object));
            }
            std::vector<Ground> cars;
            for (const auto& car : made)
                cars.push_back(car ? OnGround(car->transform().position()) : Ground{});
            run.cars.push_back(cars);
        };
        // The state at the touch is row 0, recorded before the engine moves on. The loop then adds
        // the rest: for 10 steps it records rows 1 to 9.
        record();
        while (counter->steps < steps - 1) {
            const int before = counter->steps;
            engine.Step();
            // Rows follow physics steps, not frames. The row number equals the step number as long
            // as one engine step runs at most one physics step.
            if (counter->steps != before) record();
        }
        return run;
    }

    hole::testsupport::TempDataFolder folder;
    fs::path level;
    std::ostringstream out, err;
};

// The sizes are checked with ASSERT because an empty Ground must not be indexed. That leaves just
// this helper, and the caller's loop goes on.
void ExpectSame(const Ground& game, const Ground& printed, double tolerance, const std::string& what) {
    ASSERT_EQ(game.size(), 2u) << what << ": the game has it out";
    ASSERT_EQ(printed.size(), 2u) << what << ": printed out";
    EXPECT_NEAR(game[0], printed[0], tolerance) << what;
    EXPECT_NEAR(game[1], printed[1], tolerance) << what;
}

TEST_F(LevelTrackTest, PrintsWhereTheGameMovesTheHoleAndEveryKindOfMover) {
    struct Case {
        const char* hole;
        double touchAt;
    };
    // The hole is held from the start, let go at once, or touched after 0.7 s. In the last case
    // the level has been running for a while before the recording begins, so an offset between the
    // movers' clock and the hole's would show.
    for (const Case c : {Case{"held", 0.0}, Case{"free", 0.0}, Case{"held", 0.7}}) {
        SCOPED_TRACE(std::string(c.hole) + " touched after " + std::to_string(c.touchAt) + " s");
        ASSERT_EQ(Run({"track", level.string(), "--hole", c.hole, "--touch-at", std::to_string(c.touchAt),
                       "--object", "Mover,Orbiter", "--object", "Looper,Train"}),
                  0)
            << err.str();
        // The output is a header line followed by one JSON object per step, so the header has to
        // be read off before the loop that collects the steps.
        std::istringstream lines(out.str());
        std::string line;
        std::getline(lines, line);
        const nlohmann::json header = nlohmann::json::parse(line);
        EXPECT_EQ(header["level"], "Track Fixture");
        EXPECT_EQ(header["objects"]["Orbiter"], "orbiter");
        EXPECT_EQ(header["objects"]["Train"], "train");
        // The touch falls on a step of the game, so it may come slightly later than asked, but not
        // earlier.
        EXPECT_GE(header["touch"].get<double>(), c.touchAt);
        // The count includes step 0, so the last printed step has the number steps - 1.
        const int steps = header["steps"];
        // The hole stops at the path's end on the last step printed.
        EXPECT_EQ(header["ends"][c.hole].get<int>(), steps - 1);
        std::vector<nlohmann::json> printed;
        while (std::getline(lines, line)) printed.push_back(nlohmann::json::parse(line));
        // Both this check and the one on the game's rows are fatal, because the loop below indexes
        // the two lists with the same step.
        ASSERT_EQ(static_cast<int>(printed.size()), steps);

        const GameRun game = PlayGame(c.touchAt, std::string(c.hole) == "held", steps);
        ASSERT_EQ(static_cast<int>(game.hole.size()), steps);
        int carsSeen = 0;
        for (int step = 0; step < steps; ++step) {
            const nlohmann::json& at = printed[static_cast<std::size_t>(step)];
            const std::string when = "step " + std::to_string(step);
            ASSERT_EQ(at["step"], step);
            ExpectSame(game.hole[step], Parse(at[c.hole]), 2e-4, "the hole at " + when);
            // The named movers get a tolerance ten times wider than the hole and the train's cars,
            // 2e-3 against 2e-4.
            for (const char* name : {"Mover", "Orbiter", "Looper"})
                ExpectSame(game.movers.at(name)[step], Parse(at["objects"][name]), 2e-3,
                           name + (" at " + when));
            const nlohmann::json& cars = at["objects"]["Train"];
            // Cars are matched by their order of release. The comparison goes one way: a car that
            // is printed must be out in the game, but a car the game has out and the command
            // prints as null is passed over.
            for (std::size_t car = 0; car < cars.size(); ++car) {
                if (cars[car].is_null()) continue;  // not made yet, waiting at the spawner or gone
                // The game's list may be shorter than the printed one, so the index is checked
                // before it is used.
                ASSERT_LT(car, game.cars[step].size()) << "car " << car << " at " << when;
                ExpectSame(game.cars[step][car], Parse(cars[car]), 2e-4,
                           "car " + std::to_string(car) + " at " + when);
                ++carsSeen;
            }
        }
        // Null entries are skipped above, so without this count a command that printed no car at
        // all would pass.
        EXPECT_GT(carsSeen, 0) << "the train released cars while the hole went";
        // The helpers' failures do not end the test by themselves. Stopping here keeps one wrong
        // case from being followed by the reports of the next.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_F(LevelTrackTest, AnObjectThatIsMissingOrDoesNotMoveIsAnError) {
    struct Case {
        const char* object;
        const char* message;
    };
    // Three ways to be refused: the name is not in the level, it belongs to a plain marker, or it
    // belongs to an object that holds a path but has nothing that moves it.
    for (const Case c : {Case{"Nobody", "no object named 'Nobody'"}, Case{"From", "'From' does not move"},
                         Case{"PlayerPath", "'PlayerPath' does not move"}}) {
        EXPECT_EQ(Run({"track", level.string(), "--object", c.object}), 1) << c.object;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // The names are checked before the header is printed, so a reader of the output does not
        // get a part of a track.
        EXPECT_EQ(out.str(), "") << "nothing printed for " << c.object;
    }
    // A level file that does not exist is an ordinary error with exit code 1, and the message has
    // to name the file.
    EXPECT_EQ(Run({"track", (folder.path() / "missing.json").string()}), 1);
    EXPECT_NE(err.str().find("missing.json"), std::string::npos) << err.str();
}

}  // namespace
