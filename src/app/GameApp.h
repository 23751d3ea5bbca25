#pragma once
// One run of the game: sets up the engine and its systems, loads the first scene and runs the loop
// until the command line's limits are reached or the window is closed.

#include <filesystem>
#include <memory>

#include "app/AppOptions.h"

namespace hole {
class Engine;
}

namespace hole_app {

class LevelReporter;
class Autopilot;
class StartDelayRuns;
class ReplayRecorder;
class ReplayPlayer;
class RunDigest;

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
    // --replay: the file's scene, level and end become the run's; false (exit code set) when the
    // file does not read.
    bool ApplyReplayFile();
    // --record: the file is started with the run's header; false (exit code set) when it cannot be.
    bool StartRecording();

    AppOptions options_;
    std::unique_ptr<hole::Engine> engine_;
    std::unique_ptr<LevelReporter> reporter_;
    std::unique_ptr<Autopilot> pilot_;
    std::unique_ptr<StartDelayRuns> delayRuns_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> replay_;
    RunDigest* digest_ = nullptr;  // owned by the engine
    int replayCompleted_ = 0;      // the completed-level counter the replay starts from
    // Recorded and replayed runs keep the simulated clock and lockstep even in a window.
    bool simulatedClock_ = false;
    std::filesystem::path scratchData_;  // a replay's own data folder, removed at the end
    bool windowed_ = false;
    int exitCode_ = 0;
    int frames_ = 0;
};

}  // namespace hole_app
