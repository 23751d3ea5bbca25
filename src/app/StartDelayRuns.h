#pragma once
// `--start-delays`: one level template played again and again in one process, the first touch
// coming a given time after the level appears, once with the pilot and once holding, for each
// delay. Followers and trains run from the moment a level appears, so a level must hold however
// late the player first touches the screen.
//
// Before each run it prints "run N: template K, first touch after D s, pilot|hold"; the level's own
// line follows when it ends. Between runs the level counters go back to the template and the game
// scene is loaded again at once.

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
    explicit StartDelayRuns(std::vector<float> delays);
    ~StartDelayRuns();

    int runCount() const { return static_cast<int>(delays_.size()) * 2; }
    // Called before each frame: starts the next run once the last one has ended, and returns the
    // pilot that may touch the screen this frame (null while the first touch waits).
    Autopilot* BeforeFrame(hole::Engine& engine, const LevelReporter& reporter);

private:
    struct Run {
        float delay = 0.0f;
        AutoplayMode mode = AutoplayMode::Pilot;
    };
    Run Current() const;

    std::vector<float> delays_;
    int template_ = 0;
    int shownAtStart_ = 0;
    int run_ = 0;
    int endedSeen_ = 0;
    hole::Ref<GameManager> level_;
    double appearedAt_ = 0.0;
    std::unique_ptr<Autopilot> pilot_;
};

}  // namespace hole_app
