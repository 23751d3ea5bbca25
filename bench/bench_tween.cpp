// The tween pass: one frame's advance of N running position tweens (a level's blocks sinking into the
// hole at once), and starting then killing a tween (what every forced block does).

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

void BM_TweenPass(benchmark::State& state) {
    hole::Log::SetEchoToStderr(false);
    hole::Engine engine;
    auto* system = engine.AddSystem(std::make_unique<hole::TweenSystem>());
    std::vector<hole::SceneObject*> objects;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        hole::SceneObject* obj = engine.CreateObject("block");
        // Endless ping-pong so the count stays fixed however many frames run.
        hole::Tween::Move(*obj, {1.0f, -5.0f, 2.0f}, 1.5f).SetLoops(-1, hole::LoopType::Yoyo);
        objects.push_back(obj);
    }
    engine.Step();  // past the frame the tweens were started in
    for (auto _ : state) system->AfterUpdate(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenPass)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TweenStartAndKill(benchmark::State& state) {
    hole::Log::SetEchoToStderr(false);
    hole::Engine engine;
    engine.AddSystem(std::make_unique<hole::TweenSystem>());
    hole::SceneObject* obj = engine.CreateObject("block");
    for (auto _ : state) {
        hole::Tween::Scale(*obj, 0.0f, 2.2f).OnComplete([obj] { hole::Destroy(obj); });
        benchmark::DoNotOptimize(hole::Tween::Kill(*obj));
    }
}
BENCHMARK(BM_TweenStartAndKill);

}  // namespace

HOLE_BENCHMARK_MAIN()
