/*
 * Checks where Spawner lays its pick-ups, which template each place gets and when it lays none.
 * Spawn loads the game and a spawner, steps one frame and returns the spawner's children in order.
 * The last test loads a spawner without the game to reach the error path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hole/HoleTestScene.h"
#include "hole/Spawner.h"
#include "platform/core/Random.h"

using namespace hole;

namespace {

class SpawnerTest : public test::HoleTestScene {
protected:
    // A spawner at (5, 0, 0) and two inactive pick-up templates in the same file, "Small" and "Big".
    std::vector<SceneObject*> Spawn(int number, float interval, float bigProbability) {
        // The length of 5 is deliberate input: the expected spacing equals the interval alone, so
        // only the direction may count.
        LoadGame(R"(, "moveDirection": [0, 0, 5])");
        LoadJson(R"({"objects": [
            {"id": 1, "name": "Small", "active": false, "components": [{"type": "Collectable"}]},
            {"id": 2, "name": "Big", "active": false, "components": [{"type": "Collectable", "itemType": 1}]},
            {"name": "Spawner", "position": [5, 0, 0], "rotation": [0, 45, 0], "components": [{"type": "Spawner",
             "CollectableTemplate": 1, "CollectableBigTemplate": 2, "Interval": )" +
                 std::to_string(interval) + R"(, "CollectableNumber": )" + std::to_string(number) +
                 R"(, "BigProbability": )" + std::to_string(bigProbability) + "}]}]}");
        StepFrames(1);
        std::vector<SceneObject*> row;
        for (Transform* child : Named("Spawner")->transform().children()) row.push_back(&child->gameObject());
        return row;
    }
};

TEST_F(SpawnerTest, LaysTheRowAlongTheHolesDirectionFromTheWorldOrigin) {
    // A fixed seed makes the row repeatable at probability 0.5. Only the first name is checked, as
    // the others depend on chance.
    Random::InitState(7);
    auto row = Spawn(3, 2.0f, 0.5f);
    ASSERT_EQ(row.size(), 3u);
    // Place i lies at interval * (i + 1), so an interval of 2 gives 2, 4 and 6. The spawner's own
    // position (5, 0, 0) does not enter.
    const std::vector<Vector3> expected{{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 6.0f}};
    for (std::size_t i = 0; i < row.size(); ++i) {
        const Vector3 at = row[i]->transform().position();
        EXPECT_NEAR(at.x, expected[i].x, 1e-5f);
        EXPECT_NEAR(at.y, expected[i].y, 1e-5f);
        EXPECT_NEAR(at.z, expected[i].z, 1e-5f);
        // The spawner is turned by 45 degrees, yet its pick-ups must keep the world's orientation.
        EXPECT_NEAR(Quaternion::Angle(row[i]->transform().rotation(), Quaternion::Identity()), 0.0f, 1e-3f);
    }
    EXPECT_EQ(row[0]->name(), "Small");
}

TEST_F(SpawnerTest, BigProbabilityDecidesEveryPlaceButTheFirst) {
    struct Case {
        float probability;
        const char* after;  // the name expected after the first
    };
    // Probabilities 0 and 1 leave nothing to chance, so no seed is needed.
    for (Case c : {Case{0.0f, "Small"}, Case{1.0f, "Big"}}) {
        SCOPED_TRACE(c.probability);
        auto row = Spawn(6, 1.0f, c.probability);
        ASSERT_EQ(row.size(), 6u);
        EXPECT_EQ(row[0]->name(), "Small");
        for (std::size_t i = 1; i < row.size(); ++i) EXPECT_EQ(row[i]->name(), c.after);
        // Spawn finds the spawner by name, so the old one has to be gone before the next round or
        // its row could be returned again.
        Engine::Get().Destroy(Named("Spawner"));
        StepFrames(1);
    }
}

TEST_F(SpawnerTest, NoPlacesLayNothing) {
    // A negative number must behave like zero.
    for (int number : {0, -2}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(Spawn(number, 1.0f, 1.0f).empty());
        Engine::Get().Destroy(Named("Spawner"));
        StepFrames(1);
    }
}

}  // namespace

namespace {

TEST_F(SpawnerTest, WithoutAGameManagerItLogsAnErrorAndSpawnsNothing) {
    LoadJson(R"({"objects": [
        {"id": 1, "name": "Small", "active": false, "components": [{"type": "Collectable"}]},
        {"name": "Spawner", "components": [{"type": "Spawner", "CollectableTemplate": 1,
         "CollectableBigTemplate": 1, "Interval": 1, "CollectableNumber": 3}]}]})");
    // The instance is static, so this confirms that no manager from another test is left to
    // satisfy the spawner.
    ASSERT_FALSE(GameManager::Instance);
    StepFrames(1);
    EXPECT_TRUE(LogHas("Spawner on 'Spawner': the scene has no game manager with a hole"));
    EXPECT_TRUE(Named("Spawner")->transform().children().empty());
}

}  // namespace
