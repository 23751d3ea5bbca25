/*
 * Calls HoleShredder::Consume directly, without letting anything fall, and reads the outcome from
 * recorded progression events, haptic pulses and the player's state. The table covers one object
 * per level, and the sequence tests cover what one consumed object changes for the next. LoadGame
 * comes first in each test, because it creates the game manager and sets the player pointer that
 * the checks use.
 */
#include <gtest/gtest.h>

#include <string>

#include "hole/HoleShredder.h"
#include "hole/HoleTestScene.h"
#include "paths/MovingItem.h"

using namespace hole;

namespace {

// One row of the table: the object to swallow and what must hold once Consume returns. levelOver
// means that the player is in state Failed, which a win also sets, while a plain danger fail
// leaves it unset.
struct ShredCase {
    const char* name;
    const char* tag;
    const char* components;  // JSON list items of the swallowed object
    bool destroyed;          // in the same call
    int completes;
    int fails;
    int pulses;  // haptic pulses: one collect pulse per consumed object, plus the win pulse
    bool levelOver;
};

// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const ShredCase& c, std::ostream* out) {
    *out << c.name;
}

class HoleShredderConsumes : public test::HoleTestScene, public ::testing::WithParamInterface<ShredCase> {};

TEST_P(HoleShredderConsumes, DecidesTheLevelByWhatTheObjectCarries) {
    const ShredCase& c = GetParam();
    LoadGame();
    // The order in the JSON fixes the indices below: the shredder is objects[0] and the swallowed
    // object objects[1]. An empty components string gives an empty list.
    auto objects = LoadJson(std::string(R"({"objects": [
        {"name": "Shredder", "components": [{"type": "HoleShredder"}]},
        {"name": "Swallowed", "tag": ")") +
                            c.tag + R"(", "components": [)" + c.components + "]}]}");
    HoleShredder& shredder = *objects[0]->GetComponent<HoleShredder>();
    SceneObject& swallowed = *objects[1];
    // Drops pulses from loading, so the counts below belong to Consume alone.
    haptics->Clear();

    shredder.Consume(swallowed);

    // No frame is stepped after Consume, so this tells destruction within the call from
    // destruction that comes later.
    EXPECT_EQ(swallowed.IsDestroyed(), c.destroyed);
    EXPECT_EQ(analytics->Count(ProgressionStatus::Complete), c.completes);
    EXPECT_EQ(analytics->Count(ProgressionStatus::Fail), c.fails);
    EXPECT_EQ(haptics->Count(HapticFeedbackType::SelectionChange), static_cast<std::size_t>(c.pulses));
    EXPECT_EQ(player->state == Player::State::Failed, c.levelOver);
    // A consumed moving item is frozen for good, whether or not it is destroyed.
    if (const MovingItem* moving = swallowed.GetComponent<MovingItem>()) {
        EXPECT_TRUE(moving->TotalStatic);
    }
}

// Without the Holable tag nothing happens, whatever the object carries. A DangerItem or
// CollectableV2 keeps the object from being destroyed in the call, and a WinObject adds a second
// pulse. WinAndDanger combines these: 1 collect pulse + 1 win pulse = 2, one Complete, no Fail,
// and the object stays. The lambda's names become test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoleShredderConsumes,
    ::testing::Values(
        ShredCase{"PlainBlock", "Holable", "", true, 0, 0, 1, false},
        ShredCase{"DangerObject", "Holable", R"({"type": "DangerItem"})", false, 0, 1, 1, false},
        ShredCase{"CollectableBlock", "Holable", R"({"type": "CollectableV2"})", false, 0, 0, 1, false},
        ShredCase{"WinObject", "Holable", R"({"type": "WinObject"})", true, 1, 0, 2, true},
        // HandleWin runs first and ends the level, so the following HandleFail does nothing.
        ShredCase{"WinAndDanger", "Holable", R"({"type": "WinObject"}, {"type": "DangerItem"})", false, 1, 0,
                  2, true},
        ShredCase{"MovingBlock", "Holable", R"({"type": "MovingItem"})", true, 0, 0, 1, false},
        ShredCase{"MovingEnemy", "Holable", R"({"type": "MovingItem"}, {"type": "DangerItem"})", false, 0, 1,
                  1, false},
        ShredCase{"UntaggedWin", "Untagged", R"({"type": "WinObject"})", false, 0, 0, 0, false},
        ShredCase{"UntaggedDanger", "Untagged", R"({"type": "DangerItem"})", false, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<ShredCase>& info) { return std::string(info.param.name); });

class HoleShredderSequence : public test::HoleTestScene {
protected:
    // A shredder and `count` objects named "<prefix>0", "<prefix>1", ...
    HoleShredder& Build(const std::string& objectsJson) {
        // The shredder is put in front of the caller's objects, so it is objects[0] however many
        // follow. The tests fetch the others by name.
        auto objects =
            LoadJson(R"({"objects": [{"name": "Shredder", "components": [{"type": "HoleShredder"}]}, )" +
                     objectsJson + "]}");
        haptics->Clear();
        return *objects[0]->GetComponent<HoleShredder>();
    }
};

TEST_F(HoleShredderSequence, EveryConsumedObjectGivesOneCollectPulse) {
    LoadGame();
    HoleShredder& shredder = Build(R"({"name": "A", "tag": "Holable"}, {"name": "B", "tag": "Holable"},
        {"name": "C", "tag": "Holable", "components": [{"type": "CollectableV2"}]})");
    for (const char* name : {"A", "B", "C"}) shredder.Consume(*Named(name));
    // C carries a CollectableV2 and is not destroyed by Consume, yet it counts like A and B.
    EXPECT_EQ(haptics->Count(), 3u);
}

TEST_F(HoleShredderSequence, AfterAPlainFailEveryFurtherDangerObjectFailsAgain) {
    LoadGame();
    HoleShredder& shredder =
        Build(R"({"name": "D1", "tag": "Holable", "components": [{"type": "DangerItem"}]},
        {"name": "D2", "tag": "Holable", "components": [{"type": "DangerItem"}]})");
    shredder.Consume(*Named("D1"));
    shredder.Consume(*Named("D2"));
    // The first fail does not put the player into Failed, so the level still accepts the second
    // one and two events are recorded.
    EXPECT_EQ(analytics->Count(ProgressionStatus::Fail), 2);
    EXPECT_NE(player->state, Player::State::Failed);
}

TEST_F(HoleShredderSequence, ADangerObjectAfterAWinChangesNothing) {
    LoadGame();
    HoleShredder& shredder = Build(R"({"name": "W", "tag": "Holable", "components": [{"type": "WinObject"}]},
        {"name": "D", "tag": "Holable", "components": [{"type": "DangerItem"}]})");
    shredder.Consume(*Named("W"));
    // The order matters: the win has already put the player into Failed, and that is why this
    // danger object reports no Fail.
    shredder.Consume(*Named("D"));
    EXPECT_EQ(analytics->Count(ProgressionStatus::Complete), 1);
    EXPECT_EQ(analytics->Count(ProgressionStatus::Fail), 0);
    EXPECT_EQ(player->state, Player::State::Failed);
}

TEST_F(HoleShredderSequence, AWinWhileTheHoleStandsAtItsPathsEndStillWins) {
    // The text is spliced in right after the Player's type, so it needs its leading comma.
    LoadGame(R"(, "state": 4)");
    HoleShredder& shredder =
        Build(R"({"name": "W", "tag": "Holable", "components": [{"type": "WinObject"}]})");
    shredder.Consume(*Named("W"));
    EXPECT_EQ(analytics->Count(ProgressionStatus::Complete), 1);
    EXPECT_EQ(player->state, Player::State::Failed);
}

}  // namespace
