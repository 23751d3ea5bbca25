/*
 * Runs the obstacle templates in a physics scene and checks how they meet the hole: a swallowed
 * enemy fails the level, a swallowed key stops the enemies that depend on it, and trains run along
 * their tracks. ObstacleScene supplies the ground and the helpers, and its two derived fixtures
 * add either a hole built from kHoleVolumes or the one in templates/hole.json. Typically a test
 * puts the hole on or off an obstacle's route, sets the obstacle going and steps physics until a
 * failure is counted or a step limit is reached.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hole/HoleTestScene.h"
#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/MovingItem.h"
#include "paths/MovingRound.h"
#include "paths/MovingTrigger.h"
#include "paths/PathTestTypes.h"
#include "paths/TrainStartFix.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"

using namespace hole;

namespace {

// The hole's volumes as the game's hole has them: a wide catch cylinder and a narrow one for danger
// objects, both reaching from the ground down to the shredder, so that what they take falls into the
// shredder before it could leave them.
constexpr const char* kHoleVolumes = R"([
    {"name": "Catch", "position": [0, -0.9, 0], "scale": [1.75, 1.8, 1.75], "components": [
        {"type": "MeshCollider", "isTrigger": true, "convex": true, "mesh": "cylinder"},
        {"type": "HandleHoleTrigger", "LayerOnEnter": 12, "LayerOnExit": 0, "ForEnemy": false}]},
    {"name": "Danger", "position": [0, -0.9, 0], "scale": [1.1, 1.8, 1.1], "components": [
        {"type": "MeshCollider", "isTrigger": true, "convex": true, "mesh": "cylinder"},
        {"type": "HandleHoleTrigger", "LayerOnEnter": 12, "LayerOnExit": 0, "ForEnemy": true}]},
    {"name": "Shredder", "position": [0, -2.4, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2.2, 1.2, 2.2]}, {"type": "HoleShredder"}]}])";

// The designers' obstacle templates in a small level on the ground; the hole comes with the fixtures
// below.
class ObstacleScene : public test::HoleTestScene {
protected:
    // Registering comes first, so that the JSON loaded after it, here and in the derived fixtures,
    // can name these component types.
    ObstacleScene() {
        pathtest::RegisterTypes();
        LoadJson(std::string(R"({"objects": [)") + test::kGround + "]}", "level.json");
    }

    // The name is the template's file name without folder or extension. The copy stays in the
    // scene until it is destroyed, so a test that places several in turn has to remove them
    // itself.
    SceneObject& Place(const std::string& name) {
        SceneObject* copy = Instantiate(TemplateRef::FromFile("templates/obstacles/" + name + ".json"));
        EXPECT_NE(copy, nullptr) << name;
        return *copy;
    }
    // Moves the hole (and its volumes) out of the way, or to where it should swallow.
    void PutHoleAt(Vector3 at) { player->transform().SetPosition(at); }
    // Counts the level failures reported to analytics, so a value of 1 means reported once and not
    // merely that the level is lost.
    int Fails() const { return analytics->Count(ProgressionStatus::Fail); }
    // The condition is tested before each step, so nothing is stepped if it already holds. Running
    // out of steps is not reported; the caller has to check the condition again afterwards.
    void StepUntil(const std::function<bool()>& done, int steps) {
        for (int i = 0; i < steps && !done(); ++i) StepPhysics(1);
    }
};

// With a hole at the origin that has the game hole's volumes.
class ObstacleTemplates : public ObstacleScene {
protected:
    ObstacleTemplates() { LoadGame("", "", kHoleVolumes); }
};

TEST_F(ObstacleTemplates, EveryTemplateLoadsAndTheTrainsAreAlignedWithTheirTracks) {
    // These five are only read from their files; the two trains below are also placed and aligned.
    for (const char* name : {"moving_enemy", "moving_key", "orbiter", "path_follower", "moving_trigger"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(TemplateRef::FromFile(std::string("templates/obstacles/") + name + ".json"));
    }
    for (const char* name : {"train_straight", "train_looped"}) {
        SCOPED_TRACE(name);
        SceneObject& spawner = Place(name);
        const EnemyTrain& train = *spawner.GetComponent<EnemyTrain>();
        // The marker poses are copied before Align runs. If they are the same afterwards, the
        // template was already stored in its aligned state; a marker edited by hand without
        // aligning would show up here.
        const Vector3 from = train.From->transform().position(), to = train.To->transform().position();
        const Vector3 fromAhead = train.From->transform().forward(),
                      toAhead = train.To->transform().forward();
        spawner.GetComponent<TrainStartFix>()->Align();
        EXPECT_LT(Vector3::Distance(train.From->transform().position(), from), 1e-4f);
        EXPECT_LT(Vector3::Distance(train.To->transform().position(), to), 1e-4f);
        EXPECT_LT(Vector3::Distance(train.From->transform().forward(), fromAhead), 1e-4f);
        EXPECT_LT(Vector3::Distance(train.To->transform().forward(), toAhead), 1e-4f);
        EXPECT_FALSE(train.SphereObject->gameObject().activeSelf()) << "the car template waits unseen";
        Destroy(&spawner);
    }
}

TEST_F(ObstacleTemplates, AMovingEnemyCrossingTheHoleFailsTheLevel) {
    SceneObject& enemy = Place("moving_enemy");
    MovingItem& item = *enemy.GetComponent<MovingItem>();
    StepPhysics(2);
    EXPECT_TRUE(item.isStopped) << "it waits for the game to start";
    item.isStopped = false;  // what the first touch does
    StepUntil([&] { return Fails() > 0; }, 400);
    // The wait ends with the first failure, so a count of exactly 1 shows that the same step did
    // not report a second one, though the enemy meets both the catch and the danger volume.
    EXPECT_EQ(Fails(), 1);
    EXPECT_TRUE(item.isStopped);
}

TEST_F(ObstacleTemplates, TheHoleComingNearATriggerSetsItsEnemyOff) {
    // The hole starts 2 units from the trigger's centre at z -2 and is later moved to 0.5 units
    // from it.
    PutHoleAt({0, 0, -4});
    SceneObject& trigger = Place("moving_trigger");
    trigger.transform().SetPosition({0, 0.5f, -2});
    SceneObject& enemy = Place("moving_enemy");
    MovingItem& item = *enemy.GetComponent<MovingItem>();
    // The enemy gets a line at z 3, at least 5.5 units from the hole, so that a change of
    // isStopped comes from the trigger and not from being swallowed.
    item.MovePath = {{-2, 0.225f, 3}, {2, 0.225f, 3}};
    enemy.transform().SetPosition(item.MovePath[0]);
    trigger.GetComponent<MovingTrigger>()->items = {&item};
    StepPhysics(5);
    EXPECT_TRUE(item.isStopped);
    PutHoleAt({0, 0, -2.5f});
    StepPhysics(2);
    EXPECT_FALSE(item.isStopped) << "the hole's own volume entered the trigger";
}

TEST_F(ObstacleTemplates, SwallowingTheKeyDropsTheEnemiesThatDependOnItWhereTheyAre) {
    PutHoleAt({0, 0, 1.5f});
    SceneObject& key = Place("moving_key");
    SceneObject& enemy = Place("moving_enemy");
    MovingItem& guard = *enemy.GetComponent<MovingItem>();
    // The guard's line at z 4 passes 2.5 units from the hole at z 1.5, out of its reach, while the
    // key's own route leads into it.
    guard.MovePath = {{-2, 0.225f, 4}, {2, 0.225f, 4}};
    enemy.transform().SetPosition(guard.MovePath[0]);
    guard.dependsOn = {key.GetComponent<MovingItem>()};
    StepPhysics(1);
    key.GetComponent<MovingItem>()->isStopped = false;
    guard.isStopped = false;
    // The wait is on the guard's flag and not on Fails(), because taking a key is no failure.
    StepUntil([&] { return guard.isStopped; }, 300);
    ASSERT_TRUE(guard.isStopped) << "the key reached the hole and was taken";
    // These steps give the guard time to fall and come to rest, and would also let a late failure
    // show.
    StepPhysics(60);
    EXPECT_EQ(Fails(), 0);
    EXPECT_NEAR(enemy.transform().position().y, 0.225f, 0.05f) << "dropped on the ground, not into the hole";
    // The x position is left unchecked: the guard drops wherever it is between x -2 and 2 when the
    // key is taken.
    EXPECT_NEAR(enemy.transform().position().z, 4.0f, 0.05f);
}

TEST_F(ObstacleTemplates, AnOrbiterCirclesItsPivotUntilTheHoleTakesIt) {
    PutHoleAt({0, 0, 6});
    SceneObject& orbiter = Place("orbiter");
    MovingRound& round = *orbiter.GetComponent<MovingRound>();
    round.isStopped = false;
    StepPhysics(45);  // 2 degrees a step: a quarter turn
    EXPECT_NEAR(Vector3::Distance(orbiter.transform().position(), round.Pivvot), 1.5f, 1e-3f);
    EXPECT_NEAR(orbiter.transform().position().z, 1.5f, 1e-3f);

    PutHoleAt({-1.5f, 0, 0});  // on the orbit, half a turn on
    // At 2 degrees a step, 300 steps make 600 degrees, more than a full turn, so the orbiter
    // passes the hole whichever way round it goes.
    StepUntil([&] { return Fails() > 0; }, 300);
    EXPECT_EQ(Fails(), 1);
}

TEST_F(ObstacleTemplates, APathFollowerRunsItsLoopAndSinksIntoTheHole) {
    PutHoleAt({0, 0, 6});
    SceneObject& follower = Place("path_follower");
    const MoveByPath& mover = *follower.GetComponent<MoveByPath>();
    std::vector<int> visited;
    for (int i = 0; i < 400; ++i) {
        StepPhysics(1);
        // Records changes of index, not steps: a segment that lasts many steps is listed once, and
        // two passes along index 0 in a row show as a single 0.
        if (visited.empty() || visited.back() != mover._currentIndex) visited.push_back(mover._currentIndex);
    }
    // 0, 1, 2, then back to the start through index 0 travelled backward, and on again.
    ASSERT_GE(visited.size(), 4u);
    // The size check above has to end the test first, since begin() + 4 is undefined on a shorter
    // list.
    EXPECT_EQ((std::vector<int>(visited.begin(), visited.begin() + 4)), (std::vector<int>{0, 1, 2, 0}));

    PutHoleAt({1.5f, 0, 0});  // on the curved side
    StepUntil([&] { return Fails() > 0; }, 600);
    EXPECT_EQ(Fails(), 1);
}

TEST_F(ObstacleTemplates, AStraightTrainCrossesAndIsGoneALoopedTrainRunsOn) {
    PutHoleAt({0, 0, 6});
    SceneObject& straight = Place("train_straight");
    SceneObject& looped = Place("train_looped");
    // Counts the cars now running. The spawner's children also include the inactive car template
    // and may include destroyed cars, and children without a MoveByPath are no cars, so all three
    // conditions are needed.
    auto cars = [](SceneObject& spawner) {
        int n = 0;
        for (Transform* child : spawner.transform().children()) {
            SceneObject& object = child->gameObject();
            if (!object.IsDestroyed() && object.activeSelf() && object.GetComponent<MoveByPath>()) ++n;
        }
        return n;
    };
    StepPhysics(2);
    EXPECT_EQ(cars(straight), 3);
    EXPECT_EQ(cars(looped), 4);
    StepPhysics(60 * 4);  // 15 units at 3 a second, plus the spacing of three cars
    // If the first train's three cars were still there beside those of a second, the count would
    // pass 3. Anything from 0 to 3 is accepted, since it depends on when the next train leaves.
    EXPECT_LE(cars(straight), 3) << "the second train may have left";
    EXPECT_EQ(cars(looped), 4) << "one train, running on";

    // The hole on the straight track catches a car of the next train.
    PutHoleAt({0, 0, 0});
    StepUntil([&] { return Fails() > 0; }, 60 * 6);
    EXPECT_EQ(Fails(), 1);
}

// The enemies against the game's own hole template.
class ObstaclesAndTheGameHole : public ObstacleScene, public ::testing::WithParamInterface<const char*> {
protected:
    // The ids link objects within this one text, so the manager, listed first, can name the hole
    // listed last as its player. The hole starts at z 6, away from the obstacles' routes.
    ObstaclesAndTheGameHole() {
        LoadJson(R"({"objects": [
            {"id": 1, "name": "GameManager", "components": [{"type": "GameManager", "player": 10, "vibration": 20}]},
            {"id": 20, "name": "Vibration", "components": [{"type": "VibrationManager"}]},
            {"id": 10, "template": "templates/hole.json", "position": [0, 0, 6]}]})",
                 "game.json");
        StepPhysics(2);
        manager = GameManager::Instance.get();
        // ASSERT macros cannot be used in a constructor, so a missing manager leaves player null
        // here and the test body checks it before PutHoleAt uses it.
        player = manager ? manager->player.get() : nullptr;
    }
};

TEST_P(ObstaclesAndTheGameHole, AnEnemyReachingTheHoleFailsTheLevel) {
    ASSERT_NE(player, nullptr);
    SceneObject& obstacle = Place(GetParam());
    // An obstacle without a MovingItem is left to run as it was placed.
    if (auto* item = obstacle.GetComponent<MovingItem>()) item->isStopped = false;
    // On the path of each: the enemy's line, the orbit, the follower's first side, the train's track.
    const std::string name = GetParam();
    PutHoleAt(name == "orbiter"         ? Vector3(0, 0, 1.5f)
              : name == "path_follower" ? Vector3(0, 0, -1.5f)
                                        : Vector3());
    StepUntil([&] { return Fails() > 0; }, 60 * 8);
    EXPECT_EQ(Fails(), 1);
}

// Every name gets a run with a fresh fixture, so no two obstacles share a scene. The key is not
// listed because swallowing it is no failure, as the key test above expects.
INSTANTIATE_TEST_SUITE_P(Enemies, ObstaclesAndTheGameHole,
                         ::testing::Values("moving_enemy", "orbiter", "path_follower", "train_straight"));

}  // namespace
