/*
 * Sets up the engine for a run and paces its windowed frames. One shared Presentation holds the
 * window, the renderer and the frame clock, and the functions here reach it through TheWindow().
 * InstallSystems has to succeed before windowed frames are run, since it opens the window and adds
 * the systems that use it. Headless runs leave the window closed and get a null renderer in the
 * same place.
 */
#include "app/Systems.h"

#include <chrono>
#include <memory>

#include "app/LevelWatcher.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Gizmos.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/services/ServicesSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/InputSystem.h"

namespace hole_app {
namespace {

// The window of a windowed run; it outlives the engine that draws into it.
struct Presentation {
    hole::Window window;
    hole::Renderer* renderer = nullptr;
    std::chrono::steady_clock::time_point lastFrame;
    bool firstFrame = true;
};

// A static local is built on the first call and lives until the program exits, which is what lets
// the window outlast the engine.
Presentation& TheWindow() {
    static Presentation presentation;
    return presentation;
}

}  // namespace

bool DisplayAvailable() {
    return hole::Window::DisplayAvailable();
}

bool InstallSystems(hole::Engine& engine, const AppOptions& options, bool windowed) {
    // The project's layers and quality settings are loaded before any system is created, so the
    // systems start with them in place.
    hole::LoadPhysicsLayers(hole::AssetPaths::Resolve("physics_layers.json"));
    hole::QualitySettings::LoadProjectFile(hole::AssetPaths::ConfigFolder() / "quality.json");
    hole::Gizmos::SetEnabled(options.overlays);

    Presentation& presentation = TheWindow();
    // A window that is already open is kept, so a second install does not create another.
    if (windowed && !presentation.window.isOpen()) {
        hole::WindowOptions windowOptions;
        windowOptions.title = hole::Application::productName();
        std::string error;
        if (!presentation.window.Create(windowOptions, &error)) {
            hole::Log::Error("Cannot open the window: " + error);
            // No system has been added at this point, unlike the renderer failure below, which
            // leaves the earlier ones in the engine.
            return false;
        }
    }

    // Order matters within a phase: services and input at the start of the frame, tweens after
    // routines, the renderer last.
    engine.AddSystem(std::make_unique<hole::ServicesSystem>(engine.config().lockstep));
    // Without a window the input system is still added, with a null pointer in its place.
    engine.AddSystem(std::make_unique<hole::InputSystem>(windowed ? &presentation.window : nullptr));
    engine.AddSystem(std::make_unique<hole::PhysicsWorld>());
    engine.AddSystem(std::make_unique<hole::TweenSystem>());
    if (options.watch) engine.AddSystem(std::make_unique<LevelWatcher>());
    if (windowed) {
        // The engine takes over the renderer; the plain pointer kept here serves the error check
        // and later screenshots.
        presentation.renderer = engine.AddSystem(std::make_unique<hole::Renderer>(presentation.window));
        if (!presentation.renderer->ok()) {
            hole::Log::Error("Cannot draw: " + presentation.renderer->error());
            return false;
        }
    } else {
        engine.AddSystem(std::make_unique<hole::NullRenderer>());
    }
    return true;
}

void RunWindowedFrame(hole::Engine& engine, bool simulatedClock) {
    Presentation& presentation = TheWindow();
    const auto now = std::chrono::steady_clock::now();
    float frameTime = engine.config().simulatedFrameTime;
    // The first frame has no earlier time to measure from, so it keeps the simulated frame time.
    // Later, a last frame at 1.000 s and now at 1.020 s give 0.020 s.
    if (!presentation.firstFrame && !simulatedClock)
        frameTime = std::chrono::duration<float>(now - presentation.lastFrame).count();
    presentation.firstFrame = false;
    // Stamped before the frame and the wait below, so both count towards the next measured frame
    // time.
    presentation.lastFrame = now;
    engine.Frame(frameTime);
    // Checked after the frame, so the frame during which the user closes the window still runs to
    // its end.
    if (presentation.window.closeRequested()) engine.RequestQuit();
    presentation.window.WaitForTargetFrameRate(hole::Application::targetFrameRate());
}

hole::Window* GameWindow() {
    Presentation& presentation = TheWindow();
    return presentation.window.isOpen() ? &presentation.window : nullptr;
}

bool SaveScreenshot(hole::Engine& /*engine*/, const std::string& path) {
    Presentation& presentation = TheWindow();
    // The renderer is null when no windowed install got as far as creating one.
    if (!presentation.renderer) {
        hole::Log::Error("Cannot write " + path + ": a screenshot needs a window (run without --headless)");
        return false;
    }
    return presentation.renderer->SaveScreenshot(path);
}

}  // namespace hole_app
