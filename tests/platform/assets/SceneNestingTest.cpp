/*
 * Writes scene files that refer to one another into a temporary assets folder and builds them, to
 * check how the builder handles template cycles and deep nesting. The fixture points the
 * process-wide asset root at that folder and clears the document cache; Write adds files and
 * BuildError turns a build into an error text. Refused files must leave the active scene empty,
 * which the tests check by counting objects. The depth tests generate their nested text from the
 * builder's own limit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/Template.h"
#include "platform/assets/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace hole;
namespace fs = std::filesystem;

namespace {

// A component with a template field, as a spawner has.
class Maker : public Component {
public:
    // Naming a template here counts as depending on it, even though building the component does
    // not create the template's objects. Cycles are therefore followed through this field as well
    // as through instances.
    TemplateRef prefab;
    static void Reflect(TypeBuilder<Maker>& t) { t.Field("prefab", &Maker::prefab); }
};

// Scene files written into a private assets folder.
class SceneNesting : public test::EngineFixture {
protected:
    SceneNesting() {
        TypeRegistry::Instance().Register<Maker>("Maker");
        root_ = hole::test::MakeTempDir("hole-assets");
        // The old root has to be read before SetRoot replaces it. The cache is cleared after the
        // switch, so a document cached under the old root can't answer for the same relative path
        // here.
        previousRoot_ = AssetPaths::Root();
        AssetPaths::SetRoot(root_);
        SceneDocuments::ClearCache();
    }
    ~SceneNesting() override {
        // Undoes the constructor's changes to shared state, so later tests in the process find
        // their own assets and not documents from the deleted folder.
        SceneDocuments::ClearCache();
        AssetPaths::SetRoot(previousRoot_);
        fs::remove_all(root_);
    }

    void Write(const std::string& assetPath, const std::string& text) const {
        // An output stream does not create folders, so they are made first. The stream is a
        // temporary that closes at the end of its statement, which leaves the file complete for
        // the next read.
        fs::create_directories((root_ / assetPath).parent_path());
        std::ofstream(root_ / assetPath) << text;
    }

    // The error of building the file at `assetPath`, or "" when it builds.
    std::string BuildError(const std::string& assetPath) {
        try {
            // Reading and building share one try block, so a refusal from either step gives the
            // same kind of result. Objects built by a good file stay in the active scene for the
            // caller to count.
            auto document = SceneDocuments::Get(assetPath);
            std::vector<SceneObject*> created;
            SceneBuilder::Build(*document, engine->activeScene(), nullptr, created);
        } catch (const hole::LoadError& e) {
            return e.what();
        }
        return "";
    }

    fs::path root_;
    fs::path previousRoot_;
};

TEST_F(SceneNesting, ATemplateCycleIsRefusedNamingTheChainOfFiles) {
    // The first of `files` is the one built; the others are reached from it. `chain` begins with
    // that file and ends where the cycle closes.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        const char* chain;
    };
    const Case cases[] = {
        {"a level holding an instance of itself",
         {{"levels/self.json",
           R"({"objects": [{"name": "Level", "children": [{"template": "levels/self.json"}]}]})"}},
         "levels/self.json -> levels/self.json"},
        {"two templates instancing each other",
         {{"levels/a.json", R"({"objects": [{"name": "A", "children": [{"template": "levels/b.json"}]}]})"},
          {"levels/b.json", R"({"objects": [{"name": "B", "children": [{"template": "levels/a.json"}]}]})"}},
         "levels/a.json -> levels/b.json -> levels/a.json"},
        {"a template field naming its own file",
         {{"levels/spawn.json",
           R"({"objects": [{"name": "Spawner", "components": [{"type": "Maker", "prefab": "levels/spawn.json"}]}]})"}},
         "levels/spawn.json -> levels/spawn.json"},
        {"a template field through an instance",
         {{"levels/outer.json",
           R"({"objects": [{"name": "Outer", "children": [{"template": "levels/inner.json"}]}]})"},
          {"levels/inner.json",
           R"({"objects": [{"name": "Inner", "components": [{"type": "Maker", "prefab": "levels/outer.json"}]}]})"}},
         "levels/outer.json -> levels/inner.json -> levels/outer.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneDocuments::ClearCache();
        for (const auto& [path, text] : c.files) Write(path, text);
        const std::string error = BuildError(c.files.front().first);
        EXPECT_NE(error.find(std::string("templates form a cycle: ") + c.chain), std::string::npos) << error;
        EXPECT_EQ(engine->activeScene().objectCount(), 0u);
    }
}

TEST_F(SceneNesting, TheSameTemplateTwiceSideBySideIsNoCycle) {
    Write("blocks/cube.json", R"({"objects": [{"name": "Cube"}]})");
    Write("levels/row.json", R"({"objects": [{"name": "Row", "children": [
        {"template": "blocks/cube.json"}, {"template": "blocks/cube.json"}],
        "components": [{"type": "Maker", "prefab": "blocks/cube.json"}]}]})");
    EXPECT_EQ(BuildError("levels/row.json"), "");
    // Row and two cubes make three. The Maker's "prefab" adds no object, and the cube is no cycle
    // although it is named three times, because it is not among its own ancestors.
    EXPECT_EQ(engine->activeScene().objectCount(), 3u);
}

// `levels` objects, each the only child of the one before.
std::string NestedObjects(int levels) {
    std::string text = R"({"objects": [)";
    // One loop opens an object and its "children" list per level, the next closes them, and the
    // last "]}" ends the outer list and document. With 2 levels, n0 holds n1, whose own list is
    // empty.
    for (int i = 0; i < levels; ++i) text += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

TEST_F(SceneNesting, NestingBeyondTheLimitIsRefusedAndTheLimitItselfBuilds) {
    const int limit = static_cast<int>(SceneBuilder::kMaxDepth);
    Write("deep/limit.json", NestedObjects(limit));
    EXPECT_EQ(BuildError("deep/limit.json"), "");
    EXPECT_EQ(engine->activeScene().objectCount(), static_cast<std::size_t>(limit));
    // The whole chain hangs from one root, so destroying that root empties the scene for the
    // counts below.
    engine->DestroyImmediate(engine->activeScene().rootObjects().front());

    // The smallest depth that is refused, and one far beyond it. Names count from 0, so n0 to
    // n(limit - 1) fit and the object named in the error is the same for both depths.
    for (const int levels : {limit + 1, 30000}) {
        SCOPED_TRACE(levels);
        const std::string file = "deep/" + std::to_string(levels) + ".json";
        Write(file, NestedObjects(levels));
        const std::string error = BuildError(file);
        EXPECT_NE(error.find(file + ": object 'n" + std::to_string(limit) + "': objects nest more than " +
                             std::to_string(limit) + " levels deep"),
                  std::string::npos)
            << error.substr(0, 300);
        EXPECT_EQ(engine->activeScene().objectCount(), 0u);
    }
}

TEST_F(SceneNesting, TemplateInstancesCountTowardsTheDepth) {
    const int limit = static_cast<int>(SceneBuilder::kMaxDepth);
    // Half the limit in the template, half plus one around its instance.
    Write("deep/half.json", NestedObjects(limit / 2));
    std::string outer = R"({"objects": [)";
    for (int i = 0; i < limit / 2 + 1; ++i)
        outer += R"({"name": "o)" + std::to_string(i) + R"(", "children": [)";
    outer += R"({"template": "deep/half.json"})";
    for (int i = 0; i < limit / 2 + 1; ++i) outer += "]}";
    Write("deep/outer.json", outer + "]}");
    EXPECT_NE(BuildError("deep/outer.json").find("levels deep"), std::string::npos);
    EXPECT_EQ(engine->activeScene().objectCount(), 0u);
}

}  // namespace
