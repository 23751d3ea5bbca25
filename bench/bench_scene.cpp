// Scene loading and the frame loop.
//
// Load: a 3000-object scene file through the engine (parse + build) against nlohmann-json parsing the
// same text. Reload: building the scene again from the document already in memory; and the game
// scene reloaded as every level end does, up to the end of its first frame, in which the level is
// built and its blocks' physics bodies join the world. Frame: the loop's own cost per 1000
// components with empty hooks.

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/BuildScenes.h"
#include "app/RegisterTypes.h"
#include "app/Systems.h"

#include "platform/assets/SceneBuilder.h"
#include "platform/assets/SceneDocument.h"
#include "platform/assets/SceneFile.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"

namespace {

class BenchBlock : public hole::Component {
public:
    float Speed = 1.0f;
    hole::Vector3 Offset;
    hole::Color Tint;
    hole::Ref<hole::SceneObject> Target;
    static void Reflect(hole::TypeBuilder<BenchBlock>& t) {
        t.Field("Speed", &BenchBlock::Speed)
            .Field("Offset", &BenchBlock::Offset)
            .Field("Tint", &BenchBlock::Tint)
            .Field("Target", &BenchBlock::Target);
    }
};

class Empty : public hole::Component {};

std::string MakeSceneText(int objects) {
    std::ostringstream out;
    out << R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) out << ",";
        out << R"({"id": )" << i * 2 + 1 << R"(, "name": "block )" << i
            << R"(", "tag": "Holable", "layer": 9,)"
            << R"( "position": [)" << (i % 50) * 0.8 << ", 0.15, " << (i / 50) * 0.8
            << R"(], "scale": [0.3, 0.3, 0.3],)"
            << R"( "components": [{"type": "BenchBlock", "id": )" << i * 2 + 2 << R"(, "Speed": 2.5,)"
            << R"( "Offset": [0, 1, 0], "Tint": [1, 0.5, 0.25, 1], "Target": 1}]})";
    }
    out << "]}";
    return out.str();
}

const std::string& SceneText() {
    static const std::string text = MakeSceneText(3000);
    return text;
}

void Setup() {
    hole::Log::SetEchoToStderr(false);
    hole::TypeRegistry::Instance().Register<BenchBlock>("BenchBlock");
}

// Both sides keep the parsed document: freeing it happens outside the timing, as the engine keeps
// its documents cached.
void BM_ParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto json = std::make_unique<nlohmann::json>(nlohmann::json::parse(SceneText()));
        benchmark::DoNotOptimize(json.get());
        state.PauseTiming();
        json.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// Reading the file and building its 3000 objects into an empty scene.
void BM_EngineLoad(benchmark::State& state) {
    Setup();
    hole::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        auto source = hole::SceneFile::FromText("bench.json", SceneText());
        engine.scenes().SetBuildScenes(
            {{"empty", hole::SceneFile::FromText("empty", R"({"objects": []})")}, {"bench", source}});
        std::string error;
        engine.scenes().LoadSceneNow(0, error);  // unloads the previous copy outside the timing
        state.ResumeTiming();
        if (!engine.scenes().LoadSceneNow(1, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_EngineLoad)->Unit(benchmark::kMillisecond);

// Unloading the scene and building it again from the parsed document: every level end.
void BM_ReloadFromMemory(benchmark::State& state) {
    Setup();
    hole::Engine engine;
    engine.scenes().SetBuildScenes({{"bench", hole::SceneFile::FromText("bench.json", SceneText())}});
    std::string error;
    engine.scenes().LoadSceneNow(0, error);
    for (auto _ : state) {
        if (!engine.scenes().LoadSceneNow(0, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_ReloadFromMemory)->Unit(benchmark::kMillisecond);

// The game scene with a real level (template 0, the one with the most blocks) unloaded and loaded
// again, and its first frame: the level's objects are built from its template and its blocks' bodies
// are built into the physics world.
void BM_ReloadLevel(benchmark::State& state) {
    hole::Log::SetEchoToStderr(false);
    std::string folder = (std::filesystem::temp_directory_path() / "hole-bench-XXXXXX").string();
    hole::DataFolder::SetPath(mkdtemp(folder.data()));
    hole::Settings::Close();
    hole::Settings::SetInt("_currentLevel", static_cast<int>(state.range(0)));
    hole_app::RegisterAllTypes();
    {
        hole::Engine engine;
        hole_app::InstallSystems(engine, hole_app::AppOptions{}, false);
        engine.scenes().SetBuildScenes(hole_app::BuildSceneList());
        const int game = engine.scenes().IndexOf("game");
        std::string error;
        for (auto _ : state) {
            if (!engine.scenes().LoadSceneNow(game, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            engine.Step();
        }
        // What each reload built: shows the level really was there.
        state.counters["bodies"] = static_cast<double>(engine.FindObjectsOfType<hole::Rigidbody>().size());
    }
    hole::Settings::Close();
    std::filesystem::remove_all(hole::DataFolder::Path());
}
BENCHMARK(BM_ReloadLevel)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FrameLoop(benchmark::State& state) {
    hole::Log::SetEchoToStderr(false);
    hole::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.CreateObject("o")->AddComponent<Empty>();
    engine.Step();
    for (auto _ : state) engine.Frame(0.02f);  // one physics step and one frame
    // Time per frame and per 1000 components: the rate of (frames x thousands of components), inverted.
    state.counters["per1000"] = benchmark::Counter(static_cast<double>(state.iterations()) * count / 1000.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

HOLE_BENCHMARK_MAIN()
