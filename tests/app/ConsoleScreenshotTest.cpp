// The debug console open over the game: the real start-up scene with its console object shown, the
// window opened with the back-quote key and `checkquality` typed, as a player would. Writes
// console_closed.png and console_open.png next to the game binary. Skips without a display.

#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "app/BuildScenes.h"
#include "app/RegisterTypes.h"
#include "app/Systems.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/render/Window.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "services/GameInitialManager.h"

using namespace hole;

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool Load(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
        if (!data) return false;
        rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
        stbi_image_free(data);
        return true;
    }
    // The share of pixels in rows [top, bottom) where the two images differ clearly.
    double DifferingShare(const Image& other, int top, int bottom) const {
        std::size_t differing = 0, total = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                int delta = 0;
                for (int c = 0; c < 3; ++c)
                    delta = std::max(delta, std::abs(rgba[i + c] - other.rgba[i + c]));
                differing += delta > 24 ? 1 : 0;
                ++total;
            }
        }
        return total ? static_cast<double>(differing) / static_cast<double>(total) : 0.0;
    }
};

class ConsoleScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Services::Reset();
        QualitySettings::SetQualityLevel(3);
        hole_app::RegisterAllTypes();
        if (!hole_app::DisplayAvailable()) GTEST_SKIP() << "no display";
        engine = std::make_unique<Engine>();
        hole_app::AppOptions options;
        if (!hole_app::InstallSystems(*engine, options, true)) GTEST_SKIP() << "no window or GL 3.3 here";
        engine->scenes().SetBuildScenes(hole_app::BuildSceneList());
        std::string error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
        for (auto* startup : engine->FindObjectsOfType<Tandrel::Utils::GameInitialManager>(true))
            startup->isShowGM = true;
    }
    void TearDown() override {
        engine.reset();
        Services::Reset();
        Log::SetEchoToStderr(true);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) hole_app::RunWindowedFrame(*engine);
    }
    std::string Shot(const char* name, Image& image) {
        const std::string path = (std::filesystem::path(test::HoleBinary()).parent_path() / name).string();
        EXPECT_TRUE(hole_app::SaveScreenshot(*engine, path));
        EXPECT_TRUE(image.Load(path)) << path;
        return path;
    }

    testsupport::TempDataFolder folder;
    std::unique_ptr<Engine> engine;
};

TEST_F(ConsoleScreenshot, TheConsoleOpensOverTheGameAndAnswersCheckquality) {
    for (int i = 0; i < 600 && !GameManager::Instance; ++i) Frames(1);
    ASSERT_TRUE(GameManager::Instance) << "the game scene never took over";
    Frames(30);
    SceneObject* console = engine->Find("GMCommand");
    ASSERT_NE(console, nullptr) << "the console's object is shown and survives the switch to the game";
    Window* window = hole_app::GameWindow();
    ASSERT_NE(window, nullptr);

    Image closed, open;
    Shot("console_closed.png", closed);
    Log::ClearRecent();  // the view then shows what is typed here, not this machine's paths
    // The keyboard sends the key and its character; the character must not reach the field.
    window->PostKeyPress(KeyCode::BackQuote);
    window->PostText("`");
    Frames(3);
    ASSERT_TRUE(Services::Console().IsVisible());
    window->PostText("help");
    Frames(1);
    window->PostKeyPress(KeyCode::Return);
    Frames(2);
    window->PostText("checkquality");
    Frames(2);
    window->PostKeyPress(KeyCode::Return);
    Frames(4);
    Shot("console_open.png", open);

    EXPECT_TRUE(Log::RecentContains("> checkquality", LogChannel::Message));
    EXPECT_TRUE(Log::RecentContains("Good (3)", LogChannel::Message));
    EXPECT_FALSE(Log::RecentContains("Unknown command", LogChannel::Warning));
    ASSERT_EQ(open.width, closed.width);
    ASSERT_EQ(open.height, closed.height);
    // The window covers the top 45% of the screen: there the picture changes, below it the game shows.
    const int consoleBottom = static_cast<int>(open.height * 0.45);
    EXPECT_GT(open.DifferingShare(closed, 0, consoleBottom), 0.5);
    EXPECT_LT(open.DifferingShare(closed, consoleBottom + 20, open.height), 0.2);

    window->PostKeyPress(KeyCode::BackQuote);
    Frames(2);
    EXPECT_FALSE(Services::Console().IsVisible());
}

}  // namespace
