// One physics step of the hole on a path of 50 curved segments. The step asks the path for its total
// length and for the travelled length (nothing is cached), so its cost grows with the index of the
// segment the hole is on: the argument is that index (0, 25, 49). BM_PlayerEngineFrame runs a whole
// engine frame of one physics step with the hole on the last segment, to show the step in its frame.
// The allocations per step are counted (they must be 0).
// The hole is given speed 0 so that it stays where it is placed while doing the whole step; the UI's
// progress display is present, since the step asks the path for its lengths only to feed it.

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/RegisterTypes.h"
#include "gameplay/Player.h"
#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/SceneBuilder.h"
#include "platform/assets/SceneDocument.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// Every allocation of the program is counted, so the step can show that it allocates nothing.
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// GCC sees the replaced pair as mismatched where it inlines them; they are a matching pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kSegments = 50;

std::string CurvedLevel() {
    std::string points;
    for (int i = 1; i <= kSegments; ++i) {
        const float x = static_cast<float>(i) * 4.0f;
        const float side = (i % 2 == 0) ? 3.0f : -3.0f;
        points += (i > 1 ? ", " : "") + std::string(R"({"EndPoint": [)") + std::to_string(x) +
                  R"(, 0, 0], "BezierHelper": [)" + std::to_string(x - 2.0f) + ", 0, " +
                  std::to_string(side) + R"(], "IsBezier": true})";
    }
    return R"({"objects": [
      {"id": 1, "name": "Level", "components": [{"type": "MovePath", "PlayerPath": 3}], "children": [
        {"id": 2, "name": "Path", "components": [{"type": "MovePathEditor", "id": 3, "Positions": [)" +
           points + R"(]}]}]},
      {"id": 5, "name": "UI", "components": [{"type": "UI", "Progression": 6}], "children": [
        {"name": "Progress", "components": [{"type": "UIProgression", "id": 6}]}]},
      {"id": 4, "name": "Hole", "components": [{"type": "Player", "DefaultSpeed": 0, "BoostSpeed": 0,
        "IsTesting": true, "state": 1}]}]})";
}

struct Rig {
    hole::Engine engine;
    Player* player = nullptr;
    MovePathEditor* path = nullptr;

    Rig() {
        hole::Log::SetEchoToStderr(false);
        hole_app::RegisterAllTypes();
        auto document = hole::SceneDocuments::FromText("bench.json", CurvedLevel());
        std::vector<hole::SceneObject*> created;
        hole::SceneBuilder::Build(*document, engine.activeScene(), nullptr, created);
        engine.ActivateCreated(created);
        MovePath* level = created[0]->GetComponent<MovePath>();
        player = created.back()->GetComponent<Player>();
        player->InitLevel(*level);
        path = level->PlayerPath.get();
        engine.Frame(0.02f);
    }
    // The hole a little way into segment `index`.
    void Place(int index) {
        player->_currentIndex = index;
        player->state = Player::State::DefaultMoving;
        const auto& point = path->Positions[static_cast<std::size_t>(index)];
        player->transform().SetPosition(point.GetNextBezierPoint(path->SegmentStart(index), 0.3f));
    }
};

void BM_PlayerStep(benchmark::State& state) {
    Rig rig;
    const int index = static_cast<int>(state.range(0));
    rig.Place(index);
    const long long before = gAllocations.load();
    for (auto _ : state) {
        rig.player->FixedUpdate();
        benchmark::DoNotOptimize(rig.player->transform().position());
    }
    state.counters["segment"] = index;
    state.counters["allocs_per_step"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayerStep)->Arg(0)->Arg(25)->Arg(kSegments - 1);

void BM_PlayerEngineFrame(benchmark::State& state) {
    Rig rig;
    rig.Place(kSegments - 1);
    for (auto _ : state) rig.engine.Frame(0.02f);
}
BENCHMARK(BM_PlayerEngineFrame);

}  // namespace

HOLE_BENCHMARK_MAIN()
