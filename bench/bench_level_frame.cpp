// One whole frame of a level in play, headless: input, the physics steps, every hook, routines,
// tweens and the null renderer's gathering. Each level template of the game is measured while the
// hole holds its boost through it. BM_WindowedLevelFrame is the same frame drawn into a window, as the
// player sees it, in the main thread's CPU time (the driver's raster threads are not counted).
//
// Scale: the level's swallowable blocks copied (scale - 1) times, the copies put to sleep far beside
// the level, where nothing ever wakes them. A frame should cost about the same at every scale: sleeping
// and static objects are not the frame's work.

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <cstdlib>
#include <filesystem>

#include "app/BuildScenes.h"
#include "app/RegisterTypes.h"
#include "app/Systems.h"
#include "gameplay/GameManager.h"
#include "levels/LevelGenerator.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Input.h"

namespace {

// Copies every block of the level (scale - 1) times, 40 units apart to the side, and puts the copies
// to sleep.
void ScaleBlocks(hole::Engine& engine, int scale) {
    std::vector<hole::SceneObject*> blocks;
    for (hole::Rigidbody* body : engine.FindObjectsOfType<hole::Rigidbody>()) {
        if (body->gameObject().CompareTag("Holable")) blocks.push_back(&body->gameObject());
    }
    std::vector<hole::Rigidbody*> copies;
    for (int k = 1; k < scale; ++k) {
        const hole::Vector3 offset{40.0f * static_cast<float>(k), 0.0f, 0.0f};
        for (hole::SceneObject* block : blocks) {
            hole::SceneObject* copy =
                hole::Instantiate(*block, block->transform().position() + offset,
                                  block->transform().rotation(), block->transform().parent());
            if (auto* body = copy->GetComponent<hole::Rigidbody>()) copies.push_back(body);
        }
    }
    engine.Step();  // the copies' bodies join the world
    for (hole::Rigidbody* body : copies) body->Sleep();
}

// Loads the level into the game scene of an engine of its own, scales its blocks and measures its
// frames while the hole holds its boost; false, with `error` said, when it cannot run.
bool PlayLevel(benchmark::State& state, int scale, bool windowed, std::string& error) {
    hole::Engine engine;
    if (!hole_app::InstallSystems(engine, hole_app::AppOptions{}, windowed)) {
        error = "no window or no GL 3.3 here";
        return false;
    }
    engine.scenes().SetBuildScenes(hole_app::BuildSceneList());
    if (!engine.scenes().LoadSceneNow(engine.scenes().IndexOf("game"), error)) return false;
    engine.Step();
    ScaleBlocks(engine, scale);
    const hole::Vector2 touch{hole::Screen::width() * 0.5f, hole::Screen::height() * 0.3f};
    hole::Input::InjectPointerDown(touch);
    for (int i = 0; i < 30; ++i) engine.Step();  // into the level, at full boost
    for (auto _ : state) engine.Step();
    hole::Input::InjectPointerUp(touch);
    engine.Step();
    return true;
}

// The level template in a data folder of its own, removed afterwards whether the level ran or not.
void RunLevelFrames(benchmark::State& state, int level, int scale, bool windowed) {
    hole::Log::SetEchoToStderr(false);
    std::string folder = (std::filesystem::temp_directory_path() / "hole-bench-XXXXXX").string();
    hole::DataFolder::SetPath(mkdtemp(folder.data()));
    hole::Settings::Close();
    hole::Settings::SetInt("_currentLevel", level);
    hole_app::RegisterAllTypes();
    std::string error;
    if (!PlayLevel(state, scale, windowed, error)) state.SkipWithError(error.c_str());
    hole::Settings::Close();
    std::filesystem::remove_all(hole::DataFolder::Path());
}

void BM_LevelFrame(benchmark::State& state) {
    RunLevelFrames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
}
// Arguments: level template, scale of its blocks. Every level at 1x; the level with the most blocks
// (template 0) at 1x, 2x, 5x and 10x.
void Levels(benchmark::internal::Benchmark* b) {
    for (int level = 0; level < 10; ++level) b->Args({level, 1});
    for (int scale : {2, 5, 10}) b->Args({0, scale});
    b->Unit(benchmark::kMicrosecond)->Iterations(300);
}
BENCHMARK(BM_LevelFrame)->Apply(Levels);

// Every level template drawn into a window, at 1x.
void BM_WindowedLevelFrame(benchmark::State& state) {
    if (!hole_app::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    RunLevelFrames(state, static_cast<int>(state.range(0)), 1, true);
}
BENCHMARK(BM_WindowedLevelFrame)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

HOLE_BENCHMARK_MAIN()
