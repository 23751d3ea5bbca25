/*
 * Parses the game scene into a JSON tree, takes references away from the game manager's fields and
 * checks that the load is refused with a message naming what is missing. The tree stays in scene_:
 * a test edits it through Manager(), and Load() turns it back into text for the loader, so the
 * asset file is not changed. Each case starts from an untouched copy, and a final load of that
 * copy shows that the refusals came from the edits.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/RegisterTypes.h"
#include "levels/ValidatedScene.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SceneFile.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace {

// The shipped game scene with the game controller's references taken away, through the loader that
// checks the scene's data.
class GameSceneChecks : public hole::test::EngineFixture {
protected:
    GameSceneChecks() {
        hole_app::RegisterAllTypes();
        hole::RegisterUiTypes(hole::TypeRegistry::Instance());
        hole::RegisterRenderTypes(hole::TypeRegistry::Instance());
        hole::RegisterPhysicsTypes(hole::TypeRegistry::Instance());
        hole::Services::Reset();
        std::ifstream in(hole::AssetPaths::Resolve("scenes/game.json"));
        std::stringstream text;
        text << in.rdbuf();
        scene_ = nlohmann::json::parse(text.str());
    }
    ~GameSceneChecks() override {
        // Dropped by hand because the engine belongs to the base class and would otherwise outlive
        // folder_ and the services.
        engine.reset();
        hole::ServiceWorkers::WaitIdle();
        hole::Services::Reset();
    }

    // The stored fields of the scene's GameManager.
    nlohmann::json& Manager() {
        // Points into scene_ itself, so edits made through the returned reference reach the next
        // Load; assigning scene_ anew makes such a reference stale.
        nlohmann::json* found = nullptr;
        // A std::function, because the lambda has to call itself to go down through children at
        // any depth.
        std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& objects) {
            for (nlohmann::json& object : objects) {
                if (object.contains("components")) {
                    for (nlohmann::json& component : object["components"])
                        if (component.value("type", "") == "GameManager") found = &component;
                }
                if (object.contains("children")) visit(object["children"]);
            }
        };
        visit(scene_["objects"]);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    bool Load(std::string& error) {
        auto file = hole::SceneFile::FromText("scenes/game.json", scene_.dump());
        engine->scenes().SetBuildScenes({{"game", std::make_shared<ValidatedScene>(file)}});
        return engine->scenes().LoadSceneNow(0, error);
    }

    nlohmann::json scene_;
    hole::testsupport::TempDataFolder folder_;
};

TEST_F(GameSceneChecks, AMissingReferenceOfTheGameControllerFailsTheLoadNamingIt) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* missing;
    };
    // An erased key and an explicit null both count as missing, and when both references are gone
    // one message lists them, the player first.
    const Case cases[] = {
        {"no player", [](nlohmann::json& m) { m.erase("player"); }, ": 'player' (the hole)"},
        {"player null", [](nlohmann::json& m) { m["player"] = nullptr; }, ": 'player' (the hole)"},
        {"no LevelGenerator", [](nlohmann::json& m) { m.erase("LevelGenerator"); }, ": 'LevelGenerator'"},
        {"neither",
         [](nlohmann::json& m) {
             m.erase("player");
             m.erase("LevelGenerator");
         },
         ": 'player' (the hole), 'LevelGenerator'"},
    };
    const nlohmann::json shipped = scene_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored before Manager() is called: the edits of earlier cases must not add up, and the
        // search has to run on the new tree.
        scene_ = shipped;
        c.change(Manager());
        std::string error;
        EXPECT_FALSE(Load(error));
        // rfind with position 0 can match only at the very start, so this is a starts-with test.
        EXPECT_EQ(error.rfind("scenes/game.json: object '", 0), 0u) << error;
        // The list must follow the fixed text directly; in the LevelGenerator case this also
        // proves that the player is not named before it.
        EXPECT_NE(
            error.find(std::string("the game controller needs references that are not set") + c.missing),
            std::string::npos)
            << error;
        EXPECT_EQ(engine->activeScene().objectCount(), 0u) << "nothing is kept half-built";
    }
    // The same engine has to load the unedited scene after all those refusals.
    scene_ = shipped;
    std::string error;
    EXPECT_TRUE(Load(error)) << error;
}

}  // namespace
