/*
 * Drives a series of runs of one level from a single per-frame call. That call moves on when a
 * level has ended or overrun, starts a clock and a pilot when a new GameManager appears, and hands
 * the pilot out once the delay is over. Moving on puts the saved level counters back and reloads
 * the scene, so each run starts from the same level.
 */
#include "app/StartDelayRuns.h"

#include <cstdio>

#include "app/Autopilot.h"
#include "app/LevelReporter.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"

namespace hole_app {
namespace {

constexpr const char* kLevelKey = "_currentLevel";
constexpr const char* kShownKey = "_currentLevelDisplay";

}  // namespace

StartDelayRuns::StartDelayRuns(std::vector<float> delays, double limitSeconds)
    : delays_(std::move(delays)),
      limitSeconds_(limitSeconds),
      template_(hole::Settings::GetInt(kLevelKey)),
      shownAtStart_(hole::Settings::GetInt(kShownKey)) {}

// Defined here, where Autopilot is a complete type, because the unique_ptr member needs that to
// delete it.
StartDelayRuns::~StartDelayRuns() = default;

// Two runs share a delay: with delays {0, 2}, run_ 3 gives index 1, so 2 s, and the odd number
// gives Hold. Needs run_ below runCount().
StartDelayRuns::Run StartDelayRuns::Current() const {
    return {delays_[static_cast<std::size_t>(run_ / 2)],
            run_ % 2 == 0 ? AutoplayMode::Pilot : AutoplayMode::Hold};
}

Autopilot* StartDelayRuns::BeforeFrame(hole::Engine& engine, const LevelReporter& reporter) {
    if (run_ >= runCount()) return nullptr;
    if (reporter.levelsEnded() > endedSeen_) {
        endedSeen_ = reporter.levelsEnded();
        NextRun(engine);
        return nullptr;
    }
    GameManager* manager = GameManager::Instance.get();
    if (!manager) return nullptr;
    const Run run = Current();
    const double sinceFirstTouch = hole::Time::realtimeSinceStartup() - appearedAt_ - run.delay;
    // The level check keeps the previous level's clock from stopping a new one. With a delay of 2
    // and a limit of 60, the stop comes after 62 s.
    if (level_.get() == manager && sinceFirstTouch > limitSeconds_) {
        reporter.ReportStopped(limitSeconds_);
        NextRun(engine);
        return nullptr;
    }
    if (level_.get() != manager) {
        level_ = GameManager::Instance;
        appearedAt_ = hole::Time::realtimeSinceStartup();
        pilot_ = std::make_unique<Autopilot>(run.mode);
        std::printf("run %d: template %d, first touch after %.1f s, %s\n", run_ + 1, template_, run.delay,
                    run.mode == AutoplayMode::Pilot ? "pilot" : "hold");
        std::fflush(stdout);
    }
    // The small tolerance lets the touch through when rounding leaves the clock a hair short of
    // the delay.
    if (hole::Time::realtimeSinceStartup() - appearedAt_ < run.delay - 1e-6) return nullptr;
    return pilot_.get();
}

void StartDelayRuns::NextRun(hole::Engine& engine) {
    if (pilot_) pilot_->Release();
    pilot_.reset();
    level_ = nullptr;
    // After the last run nothing is restored or loaded, and done() turns true.
    if (++run_ >= runCount()) return;
    hole::Settings::SetInts({{kLevelKey, template_}, {kShownKey, shownAtStart_}});
    engine.scenes().LoadScene(engine.activeScene().name());
}

}  // namespace hole_app
