// Frame time and draw calls for N cubes in 3 materials, drawn from one camera.
//
// BM_RenderFrame draws with OpenGL in a window (run it under xvfb-run for software GL, llvmpipe);
// it reports the wall time of a whole frame (gather, batch, upload, draw, present) and the draw
// calls. BM_WindowedFrame is a windowed frame with every cube in view, in main-thread CPU time, with
// the first frame beside it. BM_GatherFrame is the same frame with the null renderer: the CPU side alone
// (gathering and batching). With instancing the draw calls stay the same however many cubes there are.

#include <benchmark/benchmark.h>

#include "support/BenchMain.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace {

using namespace hole;

// Where the camera of a scene stands: at a slant over the middle of the grid (the rows far to the
// sides out of view), or straight above it, high enough to see every cube.
enum class View { Slant, Everything };

void BuildScene(Engine& engine, int cubes, View view = View::Slant) {
    SceneObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    if (view == View::Slant) {
        cameraObject->transform().SetPosition({0.0f, 60.0f, -45.0f});
        cameraObject->transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    } else {
        // The grid is 71 cubes wide; a portrait view 60 degrees high is about 36 degrees wide.
        const float rows = static_cast<float>((cubes + 70) / 71);
        cameraObject->transform().SetPosition({0.0f, std::max(125.0f, rows * 1.8f), 0.0f});
        cameraObject->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    }
    cameraObject->AddComponent<Camera>();
    SceneObject* sun = engine.CreateObject("Sun");
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun->AddComponent<Light>();
    MaterialRef materials[3];
    const Color colours[3] = {Color::Red(), Color::Green(), Color::Blue()};
    for (int i = 0; i < 3; ++i) {
        materials[i] = std::make_shared<Material>();
        materials[i]->color = colours[i];
        materials[i]->renderQueue = Material::kOpaqueQueue + i;  // three distinct material states
    }
    const int side = 71;
    for (int i = 0; i < cubes; ++i) {
        SceneObject* cube = engine.CreateObject("Cube");
        cube->transform().SetPosition(
            {static_cast<float>(i % side - side / 2), 0.0f, static_cast<float>(i / side - side / 2)});
        cube->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[i % 3]);
    }
}

// A window with the GL renderer in an engine of its own. Without a display or GL 3.3 the case is
// skipped and `renderer` stays null.
struct WindowedEngine {
    explicit WindowedEngine(benchmark::State& state) {
        Log::SetEchoToStderr(false);
        WindowOptions options;
        options.vsync = false;
        std::string error;
        if (!window.Create(options, &error)) {
            state.SkipWithError(("no display: " + error).c_str());
            return;
        }
        engine = std::make_unique<Engine>();
        Renderer* made = engine->AddSystem(std::make_unique<Renderer>(window));
        if (!made->ok()) {
            state.SkipWithError("no GL 3.3");
            return;
        }
        renderer = made;
    }
    ~WindowedEngine() {
        engine.reset();
        window.Destroy();
    }
    Window window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

void BM_RenderFrame(benchmark::State& state) {
    WindowedEngine windowed(state);
    if (!windowed.renderer) return;
    Engine& engine = *windowed.engine;
    BuildScene(engine, static_cast<int>(state.range(0)));
    engine.Step();
    for (auto _ : state) engine.Step();
    state.counters["drawCalls"] = windowed.renderer->stats().drawCalls;
    state.counters["sceneBatches"] = windowed.renderer->stats().sceneBatches;
    state.counters["instances"] = windowed.renderer->stats().instances;
}
BENCHMARK(BM_RenderFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The windowed frame with every cube in view: the main thread's part of it (CPU time: gathering,
// batching, uploads and the GL calls, which a software driver does much of its vertex work in) beside
// the wall time, which also waits for the driver's raster threads. `firstFrameMs` is the frame before
// the measured ones, where the driver compiles its shaders.
void BM_WindowedFrame(benchmark::State& state) {
    WindowedEngine windowed(state);
    if (!windowed.renderer) return;
    Engine& engine = *windowed.engine;
    const int cubes = static_cast<int>(state.range(0));
    BuildScene(engine, cubes, View::Everything);
    const auto start = std::chrono::steady_clock::now();
    engine.Step();
    const double firstFrame =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (windowed.renderer->stats().instances != cubes) {
        state.SkipWithError("not every cube is in view");
        return;
    }
    for (auto _ : state) engine.Step();
    state.counters["drawCalls"] = windowed.renderer->stats().drawCalls;
    state.counters["instances"] = windowed.renderer->stats().instances;
    state.counters["firstFrameMs"] = firstFrame;
}
BENCHMARK(BM_WindowedFrame)->Arg(300)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_GatherFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Screen::SetSize(540, 960);
    Engine engine;
    NullRenderer* renderer = engine.AddSystem(std::make_unique<NullRenderer>());
    BuildScene(engine, static_cast<int>(state.range(0)));
    engine.Step();
    for (auto _ : state) engine.Step();
    state.counters["sceneBatches"] = renderer->stats().sceneBatches;
    state.counters["instances"] = renderer->stats().instances;
}
BENCHMARK(BM_GatherFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

HOLE_BENCHMARK_MAIN()
