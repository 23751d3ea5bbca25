#pragma once
// One run of the game: sets up the engine and its systems, loads the first scene and runs the loop
// until the command line's limits are reached or the window is closed.

#include <memory>

#include "app/AppOptions.h"

namespace hole {
class Engine;
}

namespace hole_app {

class LevelReporter;
class Autopilot;
class StartDelayRuns;

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Returns the process exit code: 0, or 2 for a bad request, 3 for a scene that does not load.
    int Run();

private:
    bool Setup();
    // Ends the run in order: no new service work, the main-thread queue's last pass, the scenes,
    // the service workers (joined) and clients, then settings and the log.
    void Shutdown();
    void Loop();
    bool LimitsReached() const;

    AppOptions options_;
    std::unique_ptr<hole::Engine> engine_;
    std::unique_ptr<LevelReporter> reporter_;
    std::unique_ptr<Autopilot> pilot_;
    std::unique_ptr<StartDelayRuns> delayRuns_;
    bool windowed_ = false;
    int exitCode_ = 0;
    int frames_ = 0;
};

}  // namespace hole_app
