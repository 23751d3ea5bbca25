/*
 * Checks how materials are read from JSON, shared through the cache behind Material::Load, and
 * reached by path from a scene file's MeshRenderer. The fixture registers the render types and
 * empties that cache before and after each test, so one test's loads can't satisfy another's.
 * Tests load shipped files by relative path or write small ones into a temporary folder, then look
 * at the returned material or, for failures, at a null result and the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace hole;

namespace {

class MaterialTest : public test::EngineFixture {
protected:
    MaterialTest() {
        RegisterRenderTypes(TypeRegistry::Instance());
        Material::ClearCache();
    }
    ~MaterialTest() override { Material::ClearCache(); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder.path() / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it.
        std::ofstream(path) << text;
        return path.string();
    }
    test::TempFolder folder{"hole-material"};
};

TEST_F(MaterialTest, TheShippedMaterialsLoadAndAreShared) {
    std::string error;
    MaterialRef ground = Material::Load("materials/ground.json", &error);
    ASSERT_TRUE(ground) << error;
    EXPECT_TRUE(ground->isGround);
    EXPECT_EQ(Material::Load("materials/ground.json"), ground);
    MaterialRef opening = Material::Load("materials/hole_opening.json", &error);
    ASSERT_TRUE(opening) << error;
    EXPECT_TRUE(opening->isHoleOpening);
}

TEST_F(MaterialTest, TransparentMaterialsDefaultToTheTransparentQueue) {
    MaterialRef glass = Material::Load(Write("glass.json", R"({"transparent": true, "color": "#FF000080"})"));
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->renderQueue, Material::kTransparentQueue);
    // The last hex pair is alpha: 0x80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(glass->color.a, 128.0f / 255.0f, 1e-6f);
    MaterialRef late = Material::Load(Write("late.json", R"({"transparent": true, "renderQueue": 3100})"));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->renderQueue, 3100);
}

TEST_F(MaterialTest, BrokenFilesGiveAClearError) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"{\"color\": ", "broken material"},
        {R"({"colour": [1, 0, 0]})", "unknown key 'colour'"},
        {R"({"renderQueue": "late"})", "renderQueue"},
        {R"({"texture": "sprites/none.png"})", "cannot open image"},
    };
    // A new number per case gives each text its own path, broken1.json onwards, so nothing kept
    // under an earlier path can be returned.
    int n = 0;
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Material::Load(Write("broken" + std::to_string(++n) + ".json", c.text), &error), nullptr);
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(Material::Load("materials/missing.json", &error), nullptr);
    EXPECT_NE(error.find("cannot open material"), std::string::npos);
}

TEST_F(MaterialTest, SceneFilesNameMaterialsAndMeshesByPathAndName) {
    const auto created = LoadJson(R"({"objects": [{"id": 1, "name": "Ground", "components": [
        {"type": "MeshRenderer", "mesh": "Plane", "material": "materials/ground.json"}]}]})");
    auto* r = created[0]->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mesh, Mesh::Plane());
    // Loading the path again must hand back the very object the scene loader got, not an equal
    // copy.
    EXPECT_EQ(r->sharedMaterial(), Material::Load("materials/ground.json"));
    EXPECT_EQ(r->maskRole(), MaskRole::Ground);
    std::string error;
    // If nothing is thrown, error stays empty and both searches below fail, so a loader that
    // accepts the unknown mesh doesn't pass.
    try {
        LoadJson(R"({"objects": [{"id": 1, "name": "Box", "components": [
            {"type": "MeshRenderer", "mesh": "Teapot"}]}]})",
                 "scenes/x.json");
    } catch (const LoadError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("scenes/x.json"), std::string::npos) << error;
    EXPECT_NE(error.find("no built-in mesh named 'Teapot'"), std::string::npos) << error;
}

}  // namespace
