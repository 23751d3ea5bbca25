// One whole frame of a level in play, headless: input, the physics steps, every hook, routines,
// tweens and the null renderer's gathering. Each level template of the game is measured while the
// hole holds its boost through it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/BuildScenes.h"
#include "app/RegisterTypes.h"
#include "app/Systems.h"
#include "gameplay/GameManager.h"
#include "levels/LevelGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Input.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    hole::Log::SetEchoToStderr(false);
    std::string folder = (std::filesystem::temp_directory_path() / "hole-bench-XXXXXX").string();
    hole::DataFolder::SetPath(mkdtemp(folder.data()));
    hole::Settings::Close();
    hole::Settings::SetInt("_currentLevel", level);
    hole_app::RegisterAllTypes();
    {
        hole::Engine engine;
        hole_app::InstallSystems(engine, hole_app::AppOptions{}, false);
        engine.scenes().SetBuildScenes(hole_app::BuildSceneList());
        std::string error;
        if (!engine.scenes().LoadSceneNow(engine.scenes().IndexOf("game"), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine.Step();
        const hole::Vector2 touch{hole::Screen::width() * 0.5f, hole::Screen::height() * 0.3f};
        hole::Input::InjectPointerDown(touch);
        for (int i = 0; i < 30; ++i) engine.Step();  // into the level, at full boost
        for (auto _ : state) engine.Step();
        hole::Input::InjectPointerUp(touch);
        engine.Step();
    }
    hole::Settings::Close();
    std::filesystem::remove_all(hole::DataFolder::Path());
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
