/*
 * Checks how a key sequence such as "A,B,A" becomes a row of placed level chunks. The fixture
 * loads a small JSON scene with three inactive chunk templates and a constructor, steps one frame,
 * and reads the placed chunks back as the constructor's children. Names show which template was
 * used, positions show that the chunks were joined bind to bind, and the log shows what happened
 * to unknown keys. The split of the sequence text is tested apart from the scene, through the
 * static ParseKeys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/LevelChunk.h"
#include "levels/LevelConstructor.h"
#include "paths/PathTestTypes.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

class LevelConstructorTest : public hole::test::EngineFixture {
protected:
    LevelConstructorTest() { pathtest::RegisterTypes(); }

    // Chunks A (next one 2 along x), B (next one 3 along z) and a second A that must never be used,
    // kept inactive in the scene as templates; the constructor stands away from the origin.
    std::vector<hole::SceneObject*> Build(const std::string& sequence) {
        // The constructor is the last object in the JSON, and the placing test relies on that when
        // it takes back() of the returned list. A new object belongs before it. The sequence is
        // pasted into the JSON as it is, so it must not hold quotes or backslashes.
        return LoadJson(R"({"objects": [
            {"id": 1, "name": "ChunkA", "active": false, "position": [50, 0, 0], "components": [
               {"type": "LevelChunk", "NextBind": 2, "Key": "A"}], "children": [
               {"id": 2, "name": "Bind", "position": [2, 0, 0]}]},
            {"id": 3, "name": "ChunkB", "active": false, "rotation": [0, 90, 0], "components": [
               {"type": "LevelChunk", "NextBind": 4, "Key": "B"}], "children": [
               {"id": 4, "name": "Bind", "position": [0, 0, 3]}]},
            {"id": 5, "name": "ChunkA2", "active": false, "components": [
               {"type": "LevelChunk", "NextBind": 6, "Key": "A"}], "children": [{"id": 6, "name": "Bind"}]},
            {"name": "Constructor", "position": [7, 7, 7], "components": [{"type": "LevelConstructor",
               "chunkTemplates": [1, 3, 5], "chunksSequence": ")" +
                        sequence + R"("}]}]})");
    }
    static std::vector<std::pair<std::string, Vector3>> Placed(hole::SceneObject& constructor) {
        std::vector<std::pair<std::string, Vector3>> placed;
        // The order of the children is taken as the order of placement, so it is compared index by
        // index with the expected list.
        for (hole::Transform* child : constructor.transform().children())
            placed.emplace_back(child->gameObject().name(), child->position());
        return placed;
    }
};

TEST_F(LevelConstructorTest, PlacesEachKeysChunkAtTheNextBindOfThePreviousOne) {
    struct Case {
        const char* sequence;
        std::vector<std::pair<std::string, Vector3>> expected;
        std::vector<std::string> warnings;
    };
    // In "A,B,A" the first A stands at the origin, B at A's bind (2, 0, 0), and the last A at that
    // point plus B's bind of 3 along z, giving (2, 0, 3). Neither the constructor's 7, 7, 7 nor
    // the template's 50 along x shows in the result. An unknown key gives one warning and no
    // chunk, and the keys after it are still placed.
    const Case cases[] = {
        // B is placed unrotated: its bind 3 along z stays along z. A matching two templates is the first.
        {"A,B,A", {{"ChunkA", {0, 0, 0}}, {"ChunkB", {2, 0, 0}}, {"ChunkA", {2, 0, 3}}}, {}},
        {"A,,B", {{"ChunkA", {0, 0, 0}}, {"ChunkB", {2, 0, 0}}}, {"Chunk not found with key: "}},
        {"A, B", {{"ChunkA", {0, 0, 0}}}, {"Chunk not found with key:  B"}},
        {"A,B,", {{"ChunkA", {0, 0, 0}}, {"ChunkB", {2, 0, 0}}}, {"Chunk not found with key: "}},
        {"a", {}, {"Chunk not found with key: a"}},
    };
    for (const Case& c : cases) {
        hole::Log::ClearRecent();
        auto created = Build(c.sequence);
        StepFrames(1);
        const auto placed = Placed(*created.back());
        ASSERT_EQ(placed.size(), c.expected.size()) << c.sequence;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].first, c.expected[i].first) << c.sequence;
            EXPECT_LT(Vector3::Distance(placed[i].second, c.expected[i].second), 1e-4f)
                << c.sequence << " #" << i;
        }
        EXPECT_EQ(LogCount("Chunk not found with key: ", hole::LogChannel::Warning), c.warnings.size())
            << c.sequence;
        for (const std::string& w : c.warnings) EXPECT_TRUE(LogHas(w, hole::LogChannel::Warning)) << w;
        // Just the roots are destroyed, since a chunk goes with its parent. The next case builds
        // the same names again.
        for (hole::SceneObject* object : created) {
            if (!object->transform().parent()) hole::Destroy(object);
        }
        StepFrames(1);
    }
}

TEST_F(LevelConstructorTest, KeysAreSplitAtEveryCommaAndCachedPerSequence) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"", {""}},
        {"A", {"A"}},
        {"A,,B", {"A", "", "B"}},
        {"A, B", {"A", " B"}},
        {",", {"", ""}},
        {"A,B,", {"A", "B", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelConstructor::ParseKeys(c.text), c.keys) << '"' << c.text << '"';
    // Two constructors with the same sequence share one array.
    const std::string sequence = "X,Y";
    // The addresses are compared, not the contents, so ParseKeys has to return a reference into a
    // store that outlives the call.
    EXPECT_EQ(&LevelConstructor::ParseKeys(sequence), &LevelConstructor::ParseKeys(std::string("X,Y")));
}

TEST_F(LevelConstructorTest, ATemplateWithoutAChunkIsRefusedAtLoad) {
    EXPECT_THROW(LoadJson(R"({"objects": [{"id": 1, "name": "Plain"},
        {"name": "C", "components": [{"type": "LevelConstructor", "chunkTemplates": [1]}]}]})"),
                 hole::LoadError);
}

}  // namespace
