#pragma once
// The engine systems a run of the game needs, and the parts of the loop that depend on a window.

#include <string>

#include "app/AppOptions.h"

namespace hole {
class Engine;
class Window;
}  // namespace hole

namespace hole_app {

// True when a window can be opened (a display is there).
bool DisplayAvailable();
// Adds input, physics, tweens, the renderer (a null one when headless) and the services' pump.
bool InstallSystems(hole::Engine& engine, const AppOptions& options, bool windowed);
// One frame at the window's pace: events, the frame, the swap. With `simulatedClock` the frame
// takes the simulated frame time whatever the wall clock says (recorded and replayed runs).
void RunWindowedFrame(hole::Engine& engine, bool simulatedClock = false);
bool SaveScreenshot(hole::Engine& engine, const std::string& path);
// The window of windowed runs (open once InstallSystems made it), or nullptr.
hole::Window* GameWindow();

}  // namespace hole_app
