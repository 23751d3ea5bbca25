/*
 * Runs the level tool's commands on files in a temporary folder and checks the exit code, the
 * printed text and the bytes left on disk. Files a command has changed are loaded again through
 * the game's loader, so that positions and references are judged on live objects and not on JSON
 * text. The commands exit with 0 on success, 1 when a file or level is at fault and 2 when the
 * arguments are incomplete. The tests that expect a refusal also compare the file with its earlier
 * bytes, because a refused command must not write.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RegisterTypes.h"
#include "leveltool/LevelFile.h"
#include "leveltool/LevelTool.h"
#include "levels/LevelGenerator.h"
#include "paths/EnemyTrain.h"
#include "paths/MovingItem.h"
#include "paths/PathNode.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SceneDocument.h"
#include "platform/assets/SceneWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/TempDataFolder.h"
#include "support/BuildPaths.h"
#include "support/LevelToolRun.h"

namespace fs = std::filesystem;
using hole::Vector3;

namespace {

std::string Read(const fs::path& file) {
    // Binary mode keeps line ends as they are, which the byte comparisons in the tests need.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // command opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A level template with a chain of path nodes (a straight link, then a curve), a mover in the test
// area and a train whose markers are out of line.
const char* kLevel = R"({"objects": [{"id": 1, "name": "Fixture Level", "components": [
    {"type": "MovePath", "PlayerPath": 2}], "children": [
  {"name": "PlayerPath", "components": [{"type": "MovePathEditor", "id": 2, "Positions": [{"EndPoint": [0, 0, 5]}]}]},
  {"id": 10, "name": "N1", "components": [{"type": "PathNode", "nextNode": 11, "cubes": "templates/blocks/cube.json",
     "GenerateRange": 0.25}]},
  {"id": 11, "name": "N2", "position": [4, 0, 0], "components": [{"type": "PathNode", "nextNode": 12, "PathType": 1,
     "BezierSubNode": 13, "cubes": "templates/blocks/cube.json", "GenerateRange": 0.5}]},
  {"id": 12, "name": "N3", "position": [8, 0, 0], "components": [{"type": "PathNode"}]},
  {"id": 13, "name": "Sub", "position": [6, 0, 2]},
  {"name": "Mover", "components": [{"type": "MovingItem", "MovePath": [[-195, 0, 3], [-190, 0, 5]]}]},
  {"name": "Spawner", "position": [1, 0, 1], "components": [
     {"type": "MovePathEditor", "Positions": [{"EndPoint": [1, 0, 5]}, {"EndPoint": [4, 0, 5]}]},
     {"type": "EnemyTrain", "SphereObject": 21, "From": 22, "To": 23}, {"type": "TrainStartFix"}],
   "children": [{"id": 20, "name": "Car", "active": false, "components": [{"type": "MoveByPath", "id": 21}]},
                {"id": 22, "name": "From"}, {"id": 23, "name": "To"}]}]}]})";

class LevelToolTest : public ::testing::Test {
protected:
    LevelToolTest() {
        hole::Log::SetEchoToStderr(false);
        // The types are registered before a level is loaded, since the loader finds components by
        // their type name.
        hole_app::RegisterAllTypes();
        level = folder.path() / "level.json";
        broken = folder.path() / "broken.json";
        Write(level, kLevel);
        // It parses, but a field names an object that is not in the file.
        Write(broken,
              R"({"objects": [{"name": "L", "components": [{"type": "MovePath", "PlayerPath": 9}]}]})");
    }
    ~LevelToolTest() override {
        // The asset root and the document cache are static and outlive the fixture. Left alone,
        // they would point the next test at this test's folder.
        hole::AssetPaths::SetRoot({});
        hole::SceneDocuments::ClearCache();
        hole::Log::SetEchoToStderr(true);
    }

    int Run(std::vector<std::string> args) { return level_tool_test::RunTool(std::move(args), out, err); }

    // The file read back through the game's loader: `check` runs on the objects, then they go.
    template <class F>
    void ReadBack(const fs::path& file, F check) {
        // The check must not change the objects, because they are written out again after it and
        // compared with the file, and it must not keep pointers to them past Unload. The engine is
        // declared before the scene and so outlives it.
        hole::Engine engine;
        hole::Scene scene(engine, "read back", -1);
        level_tool::LevelFile loaded = level_tool::LoadLevelFile(file.string(), scene);
        check(loaded);
        // Written once more, the objects give the bytes the tool wrote.
        const std::vector<const hole::SceneObject*> roots(loaded.roots.begin(), loaded.roots.end());
        // A difference here means that the writer's output is not stable: loading and saving a
        // file again would change it.
        EXPECT_EQ(hole::SceneWriter::ToText(roots), Read(file)) << file;
        level_tool::Unload(loaded);
    }

    hole::testsupport::TempDataFolder folder;
    fs::path level, broken;
    std::ostringstream out, err;
};

// Positions are in world space, so blocks under N2, which stands at x 4, are compared without
// subtracting their parent's place.
std::vector<Vector3> ChildPositions(const hole::SceneObject& object) {
    std::vector<Vector3> positions;
    for (hole::Transform* child : object.transform().children()) positions.push_back(child->position());
    return positions;
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_LT(Vector3::Distance(actual, expected), 1e-4f)
        << what << ": " << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(LevelToolTest, GenBlocksFillsANodesOwnLinkOrEachLinkOfAChain) {
    // N1 to N2 is a straight link 4 long, and N1's GenerateRange is 0.25. The blocks stand at the
    // fractions 0, 0.25, 0.5 and 0.75, so at x 0, 1, 2 and 3. The fraction 1 gets none, as that is
    // where the next link begins.
    ASSERT_EQ(Run({"gen-blocks", level.string(), "--node", "N1"}), 0) << err.str();
    ReadBack(level, [](level_tool::LevelFile& file) {
        const std::vector<Vector3> blocks = ChildPositions(*file.Find("N1"));
        ASSERT_EQ(blocks.size(), 4u);
        for (int i = 0; i < 4; ++i) ExpectNear(blocks[i], {static_cast<float>(i), 0, 0}, "block");
        EXPECT_EQ(file.Find("N1")->transform().children()[0]->gameObject().name(), "Cube");
        EXPECT_TRUE(ChildPositions(*file.Find("N2")).empty()) << "only the node's own link";
    });

    // This runs on the file the first command has already changed. N1 therefore gets four more
    // blocks on top of its four, while N2 gets its first ones.
    ASSERT_EQ(Run({"gen-blocks", level.string(), "--chain", "N1"}), 0) << err.str();
    ReadBack(level, [](level_tool::LevelFile& file) {
        EXPECT_EQ(ChildPositions(*file.Find("N1")).size(), 8u) << "running again doubles";
        const std::vector<Vector3> curve = ChildPositions(*file.Find("N2"));
        ASSERT_EQ(curve.size(), 2u) << "the Bezier link's two blocks";
        ExpectNear(curve[0], {4, 0, 0}, "curve start");
        // The curve goes from (4, 0, 0) to (8, 0, 0) with the control point (6, 0, 2). At the
        // fraction 0.5 the weights are a quarter, a half and a quarter: x is 1 + 3 + 2 = 6 and z
        // is 0 + 1 + 0 = 1.
        ExpectNear(curve[1], {6, 0, 1}, "curve middle");
        EXPECT_TRUE(ChildPositions(*file.Find("N3")).empty()) << "the chain's last node";
    });
}

TEST_F(LevelToolTest, FixPathAndAlignTrainsCallTheComponentsOwnCommands) {
    ASSERT_EQ(Run({"fix-path", level.string(), "--object", "Mover"}), 0) << err.str();
    ASSERT_EQ(Run({"align-trains", level.string()}), 0) << err.str();
    EXPECT_NE(out.str().find("1 train(s) aligned"), std::string::npos) << out.str();
    ReadBack(level, [](level_tool::LevelFile& file) {
        const std::vector<Vector3>& points = file.Find("Mover")->GetComponent<MovingItem>()->MovePath;
        ASSERT_EQ(points.size(), 2u);
        // Both points are moved by 200 along x, from -195 to 5 and from -190 to 10, with y and z
        // unchanged.
        ExpectNear(points[0], {5, 0, 3}, "first point");
        ExpectNear(points[1], {10, 0, 5}, "second point");
        const EnemyTrain& train = *file.Find("Spawner")->GetComponent<EnemyTrain>();
        // From goes to the start of the spawner's path, which is the spawner's own place (1, 0,
        // 1), and To goes to the last end point (4, 0, 5). Both are set to the height -0.46.
        ExpectNear(train.From->transform().position(), {1, -0.46f, 1}, "From");
        ExpectNear(train.To->transform().position(), {4, -0.46f, 5}, "To");
    });
    const std::string once = Read(level);
    ASSERT_EQ(Run({"align-trains", level.string()}), 0);
    EXPECT_EQ(Read(level), once) << "aligning an aligned level writes the same bytes";
}

TEST_F(LevelToolTest, ABrokenFileIsReportedAndLeftByteForByte) {
    const std::string before = Read(broken);
    // The names N1 and Mover are not in the broken file either. The expected message is about
    // PlayerPath, which shows that the load fails before a command looks for its object.
    const std::vector<std::vector<std::string>> commands = {
        {"gen-blocks", broken.string(), "--node", "N1"},
        {"gen-blocks", broken.string(), "--chain", "N1"},
        {"fix-path", broken.string(), "--object", "Mover"},
        {"align-trains", broken.string()},
        {"check", broken.string()}};
    for (const auto& command : commands) {
        EXPECT_EQ(Run(command), 1) << command[0];
        EXPECT_NE(err.str().find(broken.string() + ": object 'L': field 'PlayerPath'"), std::string::npos)
            << command[0] << ": " << err.str();
        EXPECT_EQ(Read(broken), before) << command[0];
    }
    // Not JSON at all, and names the tool cannot find: reported, the file untouched.
    Write(broken, "{\"objects\": [");
    EXPECT_EQ(Run({"align-trains", broken.string()}), 1);
    EXPECT_EQ(Read(broken), "{\"objects\": [");
    const std::string good = Read(level);
    // N3 exists but has no nextNode, so this is a failure of the level's content, while the
    // missing option further down is a failure of the call and exits with 2.
    EXPECT_EQ(Run({"gen-blocks", level.string(), "--node", "N3"}), 1) << "the last node has no link";
    EXPECT_EQ(Run({"fix-path", level.string(), "--object", "Nobody"}), 1);
    EXPECT_EQ(Read(level), good);
    EXPECT_EQ(Run({"gen-blocks", level.string()}), 2) << "--node or --chain";
}

TEST_F(LevelToolTest, CheckNamesEveryFileThatDoesNotLoad) {
    const fs::path flat = folder.path() / "flat.json";
    // The reference to object 2 resolves, unlike in the broken file, but the path has no points.
    // So check has to apply the rules for playable levels besides loading the file.
    Write(flat, R"({"objects": [{"name": "Flat", "components": [{"type": "MovePath", "PlayerPath": 2}],
        "children": [{"name": "P", "components": [{"type": "MovePathEditor", "id": 2}]}]}]})");
    // A level template and a whole game scene are both accepted by the same command.
    EXPECT_EQ(Run({"check", level.string(), (hole::test::SourceDir() / "assets/scenes/game.json").string()}),
              0)
        << err.str();
    // The good file stands first and two bad ones follow. Both must be named, so the command may
    // not stop at the first failure.
    EXPECT_EQ(Run({"check", level.string(), broken.string(), flat.string()}), 1);
    EXPECT_NE(err.str().find(broken.string() + ": object 'L': field 'PlayerPath'"), std::string::npos);
    EXPECT_NE(err.str().find(flat.string() + ": object 'P': the player path has no points"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("2 of 3 file(s) do not load"), std::string::npos);
}

TEST_F(LevelToolTest, AddAppendsACheckedLevelToTheSceneListOnce) {
    const fs::path assets = folder.path() / "assets";
    // The tool rewrites the scene file, so it works on a copy and leaves the source tree as it
    // was.
    fs::copy(hole::test::SourceDir() / "assets", assets, fs::copy_options::recursive);
    const fs::path added = assets / "templates/levels/fixture.json";
    Write(added, kLevel);
    const fs::path scene = assets / "scenes/game.json";
    // The list's length as the scene stands before the tool writes it in its own form.
    std::size_t before = 0;
    {
        // The walk uses its own stack over the raw JSON, so the count does not depend on the
        // loader or on where in the scene the generator stands. A node is moved out before
        // pop_back, which would destroy it, and its children are copied onto the stack.
        std::vector<nlohmann::json> pending{nlohmann::json::parse(Read(scene))};
        while (!pending.empty()) {
            const nlohmann::json node = std::move(pending.back());
            pending.pop_back();
            // The test for an object has to come first, because value() throws on other kinds of
            // JSON.
            if (node.is_object() && node.value("type", "") == "LevelGenerator")
                before = node["Levels"].size();
            if (node.is_structured())
                for (const nlohmann::json& child : node) pending.push_back(child);
        }
    }
    ASSERT_GT(before, 0u);
    ASSERT_EQ(Run({"--assets", assets.string(), "add", added.string()}), 0) << err.str();
    // The tool got its root from --assets. The read-back needs the same root, so that template
    // paths lead into the copy.
    hole::AssetPaths::SetRoot(assets);
    std::size_t listed = 0;
    ReadBack(scene, [&](level_tool::LevelFile& file) {
        for (hole::SceneObject* object : file.created) {
            if (auto* generator = object->GetComponent<LevelGenerator>()) {
                listed = generator->Levels.size();
                // The list holds the path relative to the assets folder, not the full path that
                // was given on the command line.
                EXPECT_EQ(generator->Levels.back().path, "templates/levels/fixture.json");
            }
        }
    });
    EXPECT_EQ(listed, before + 1);
    // This text, taken after the first add, is the reference for the later calls: a repeated add
    // succeeds and the refused ones fail, but none of them may change the scene.
    const std::string text = Read(scene);
    EXPECT_NE(text.find("\"template\": \"templates/hole.json\""), std::string::npos)
        << "the hole stays a template";
    EXPECT_EQ(Run({"check", scene.string()}), 0) << err.str();

    EXPECT_EQ(Run({"--assets", assets.string(), "add", added.string()}), 0);
    EXPECT_NE(out.str().find("listed already"), std::string::npos);
    EXPECT_EQ(Read(scene), text);
    EXPECT_EQ(Run({"--assets", assets.string(), "add", broken.string()}), 1) << "checked first";
    EXPECT_EQ(Run({"--assets", assets.string(), "add", level.string()}), 1) << "outside the assets folder";
    EXPECT_EQ(Read(scene), text);
}

TEST_F(LevelToolTest, PlayPrintsTheTableAndFailsALevelTheHeldScreenWins) {
    // A short straight path to the win object, with nothing in the way: holding wins it.
    const fs::path easy = folder.path() / "easy.json";
    // The path runs from z -2 to z 2, which is the length 4.0 in the table. The danger stands 5 to
    // the side of it.
    Write(easy,
          R"({"objects": [{"id": 1, "name": "Easy", "components": [{"type": "MovePath", "PlayerPath": 2}],
      "children": [
        {"name": "PlayerPath", "position": [0, 0, -2], "components": [{"type": "MovePathEditor", "id": 2,
           "Positions": [{"EndPoint": [0, 0, 2]}]}]},
        {"template": "templates/blocks/win_object.json", "position": [0, 0.35, 2]},
        {"template": "templates/blocks/danger_cube.json", "position": [5, 0.3, 5]}]}]})");
    // The run itself works, yet the exit code is 1, because a level that is won by simply holding
    // the screen counts as failed.
    EXPECT_EQ(Run({"play", easy.string(), "--limit", "30"}), 1) << err.str();
    const std::string table = out.str();
    EXPECT_NE(table.find("level"), std::string::npos);
    EXPECT_NE(table.find("easy"), std::string::npos) << table;
    EXPECT_NE(table.find("won"), std::string::npos) << table;
    EXPECT_NE(table.find("WON BY HOLDING"), std::string::npos) << table;
    // The spaces are part of the match, so a change to the column widths breaks this line too.
    EXPECT_NE(table.find("      1     4.0    1.000"), std::string::npos)
        << "one danger, a path of 4, never near it: every plan clear: " << table;
    EXPECT_NE(err.str().find("1 of 1 level(s) do not hold"), std::string::npos);
}

}  // namespace
