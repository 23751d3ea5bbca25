/*
 * Checks how AssetPaths joins an asset path to the assets folder and where that folder comes from:
 * the one given to SetRoot, else $HOLE_ASSETS_DIR, else the assets folder under DataRoot. Root and
 * variable belong to the whole process, so the fixture saves both and puts them back after each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/assets/AssetPaths.h"

using hole::AssetPaths;
namespace fs = std::filesystem;

namespace {

// Each case runs with its own assets folder, given by SetRoot or by $HOLE_ASSETS_DIR.
class AssetPathsResolve : public ::testing::Test {
protected:
    AssetPathsResolve() : previousRoot_(AssetPaths::Root()) {
        // The value is copied into a string, since a later setenv may invalidate the pointer. If
        // the variable was not set, previousEnv_ stays empty and the destructor unsets it instead
        // of leaving an empty value.
        if (const char* env = std::getenv("HOLE_ASSETS_DIR")) previousEnv_ = env;
    }
    ~AssetPathsResolve() override {
        if (previousEnv_) {
            setenv("HOLE_ASSETS_DIR", previousEnv_->c_str(), 1);
        } else {
            unsetenv("HOLE_ASSETS_DIR");
        }
        AssetPaths::SetRoot(previousRoot_);
    }

    fs::path previousRoot_;
    std::optional<std::string> previousEnv_;
};

struct ResolveCase {
    const char* root;
    const char* assetPath;
    const char* resolved;
};

// The path is the one joining the folder and the asset path as paths gives, text for text.
TEST_F(AssetPathsResolve, JoinsTheAssetsFolderAndTheAssetPathAsPathsDo) {
    const ResolveCase cases[] = {
        {"/srv/game/assets", "templates/levels/level01.json",
         "/srv/game/assets/templates/levels/level01.json"},
        {"/srv/game/assets/", "materials/ground.json", "/srv/game/assets/materials/ground.json"},
        {"/srv/game/assets", "", "/srv/game/assets/"},
        {"/srv/game/assets", "/etc/hosts", "/etc/hosts"},
        {"relative/assets", "scenes/game.json", "relative/assets/scenes/game.json"},
        {"/srv/game/assets", "../config/quality.json", "/srv/game/assets/../config/quality.json"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " + " + c.assetPath);
        for (const bool fromEnvironment : {false, true}) {
            // The variable keeps the previous case's folder while the next case calls SetRoot, as
            // when relative/assets follows /srv/game/assets, so the first pass also shows that
            // SetRoot takes precedence.
            if (fromEnvironment) {
                AssetPaths::SetRoot({});
                setenv("HOLE_ASSETS_DIR", c.root, 1);
            } else {
                AssetPaths::SetRoot(c.root);
            }
            const fs::path resolved = AssetPaths::Resolve(c.assetPath);
            // The raw text is compared, so nothing may be normalised: ".." stays in, and an empty
            // asset path leaves a trailing slash. An absolute asset path replaces the folder
            // altogether.
            EXPECT_EQ(resolved.native(), c.resolved);
            EXPECT_EQ(resolved.native(), (AssetPaths::Root() / c.assetPath).native());
        }
    }
}

// The folder a later SetRoot names is the one resolved against: nothing of the first is kept.
TEST_F(AssetPathsResolve, FollowsTheAssetsFolderWhenItChanges) {
    AssetPaths::SetRoot("/first");
    EXPECT_EQ(AssetPaths::Resolve("a.json").native(), "/first/a.json");
    AssetPaths::SetRoot("/second");
    EXPECT_EQ(AssetPaths::Resolve("a.json").native(), "/second/a.json");
    AssetPaths::SetRoot({});
    setenv("HOLE_ASSETS_DIR", "/third", 1);
    EXPECT_EQ(AssetPaths::Resolve("a.json").native(), "/third/a.json");
    unsetenv("HOLE_ASSETS_DIR");
    EXPECT_EQ(AssetPaths::Resolve("a.json").native(),
              (AssetPaths::DataRoot() / "assets" / "a.json").native());
}

}  // namespace
