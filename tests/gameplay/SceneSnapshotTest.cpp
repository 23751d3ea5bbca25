// The debug snapshot of a scene: compact JSON of the serialisable components, then its Base64.

#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "hole/HoleTestScene.h"
#include "platform/assets/JsonText.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

using namespace hole;

namespace {

// Works on a loaded game scene: a test calls LoadGame first, adds blocks if it needs them, then
// takes a snapshot through the fixture's manager.
class SceneSnapshotTest : public test::HoleTestScene {
protected:
    // The two messages DebugSave writes.
    std::vector<std::string> Snapshot() {
        // Emptying the recent log first keeps messages from loading out of the result, so index 0
        // is the JSON and index 1 its Base64.
        Log::ClearRecent();
        manager->DebugSave();
        std::vector<std::string> messages;
        for (const LogLine& line : Log::Recent())
            if (line.channel == LogChannel::Message) messages.push_back(line.text);
        return messages;
    }
    // The position is pasted in as raw JSON, so callers pass a bracketed array. The kinematic body
    // keeps gravity from moving the block before its coordinates are compared exactly.
    void AddBlock(const std::string& name, const std::string& position, bool active = true) {
        LoadJson(
            R"({"objects": [{"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
            R"(, "position": )" + position +
            R"(, "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "CollectableV2"}]}]})");
    }
};

TEST_F(SceneSnapshotTest, AnEmptySceneGivesAnEmptyArray) {
    LoadGame();
    // The two bytes 5B 5D fill three Base64 digits, W, 1 and 0, and one padding sign completes the
    // group of four.
    EXPECT_EQ(Snapshot(), (std::vector<std::string>{"[]", "W10="}));
}

TEST_F(SceneSnapshotTest, OneCollectableGivesItsWorldPosition) {
    LoadGame();
    AddBlock("Block", "[1.5, 0.5, -3]");
    // An inactive block must be left out. Its coordinates differ from the first block's, so a
    // wrong entry would be recognisable in the text.
    AddBlock("Hidden", "[9, 9, 9]", false);
    StepFrames(1);
    const std::vector<std::string> messages = Snapshot();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], R"([{"x":1.5,"y":0.5,"z":-3}])");
    EXPECT_EQ(GameManager::Base64Decode(messages[1]), messages[0]);
}

// The floats are widened to double before printing, so their rounding error shows within fifteen
// significant digits: 0.1f becomes 0.100000001490116. Whole doubles lose their decimals, very
// small and very large values take a signed two-digit exponent, and NaN becomes null because JSON
// has no number for it.
TEST(SnapshotNumbers, WidenedFloatsWithFifteenDigits) {
    const nlohmann::json node = {{"a", static_cast<double>(1e-5f)},
                                 {"b", static_cast<double>(0.1f)},
                                 {"c", -3.0},
                                 {"d", 7},
                                 {"e", "t\"x"},
                                 {"f", nlohmann::json::array({true, nullptr})},
                                 {"g", static_cast<double>(1.5e20f)},
                                 {"h", std::nan("")}};
    EXPECT_EQ(JsonText::Compact(node),
              R"({"a":9.99999974737875E-06,"b":0.100000001490116,"c":-3,"d":7,"e":"t\"x","f":[true,null],)"
              R"("g":1.50000003006132E+20,"h":null})");
}

TEST(SnapshotBase64, RoundTripsAnyTextAndRefusesBadInput) {
    const std::string texts[] = {"", "[]", "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x95\xB3", "line\nbreak"};
    for (const std::string& text : texts) {
        EXPECT_EQ(GameManager::Base64Decode(GameManager::Base64Encode(text)), text);
    }
    EXPECT_EQ(GameManager::Base64Encode("[]"), "W10=");
    // In order: too much padding, a length that is no multiple of four, a space inside, foreign
    // characters, and well-formed Base64 whose single byte FF is not valid UTF-8 text.
    for (const char* bad : {"Q===", "W10", "W1 0=", "not base64!", "/w=="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(GameManager::Base64Decode(bad), std::invalid_argument);
    }
}

}  // namespace
