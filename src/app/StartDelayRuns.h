#pragma once
// `--start-delays`: one level template played again and again in one process, the first touch
// coming a given time after the level appears, once with the pilot and once holding, for each
// delay. Followers and trains run from the moment a level appears, so a level must hold however
// late the player first touches the screen.
//
// Before each run it prints "run N: template K, first touch after D s, pilot|hold"; the level's own
// line follows when it ends. A run still going `limitSeconds` after its first touch is stopped with
// "level N (template K): did not end within L s" in place of that line (the pilot waits for ever
// before a danger that never leaves its way). Between runs the level counters go back to the
// template and the game scene is loaded again at once.

#include <memory>
#include <vector>

#include "app/AppOptions.h"
#include "platform/core/Ref.h"

namespace hole {
class Engine;
}
class GameManager;

namespace hole_app {

class Autopilot;
class LevelReporter;

class StartDelayRuns {
public:
    // Two runs per delay (pilot, then hold) of the level the counters point at now.
    StartDelayRuns(std::vector<float> delays, double limitSeconds);
    ~StartDelayRuns();

    int runCount() const { return static_cast<int>(delays_.size()) * 2; }
    // Every run has ended or been stopped.
    bool done() const { return run_ >= runCount(); }
    // Called before each frame: starts the next run once the last one has ended, and returns the
    // pilot that may touch the screen this frame (null while the first touch waits).
    Autopilot* BeforeFrame(hole::Engine& engine, const LevelReporter& reporter);

private:
    struct Run {
        float delay = 0.0f;
        AutoplayMode mode = AutoplayMode::Pilot;
    };
    Run Current() const;
    // The run is over (ended or stopped): the same level again, as if never played, for the next.
    void NextRun(hole::Engine& engine);

    std::vector<float> delays_;
    double limitSeconds_ = 0.0;
    int template_ = 0;
    int shownAtStart_ = 0;
    int run_ = 0;
    int endedSeen_ = 0;
    hole::Ref<GameManager> level_;
    double appearedAt_ = 0.0;
    std::unique_ptr<Autopilot> pilot_;
};

}  // namespace hole_app
