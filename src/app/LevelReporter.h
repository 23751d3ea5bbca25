#pragma once
// Watches a run frame by frame: notices each level start and end, prints one line per level,
//   level <shown number> (template <index>): won|failed after <seconds> s
// (simulated seconds from the level's start, one decimal), and notices a scene that failed to load.
// Every 50 levels it logs the process's resident memory,
//   resident memory after <levels> levels: <kB> kB
// the curve the long soak (scripts/soak.py) reads.

#include <cstdint>
#include <cstddef>

#include "app/AppOptions.h"
#include "platform/core/Ref.h"

namespace hole {
class Engine;
}
class GameManager;

namespace hole_app {

class LevelReporter {
public:
    static constexpr int kMemoryEvery = 50;  // levels between two resident-memory lines
    // `print`: write the line of each level to stdout (tools that show their own summary turn it off).
    explicit LevelReporter(const AppOptions& options, bool print = true);
    void AfterFrame(hole::Engine& engine);
    int levelsEnded() const { return levelsEnded_; }
    int levelsWon() const { return levelsWon_; }
    // The last level that ended: won or not, and its simulated seconds from the level's start.
    bool lastWon() const { return lastWon_; }
    double lastSeconds() const { return lastSeconds_; }
    bool sawFatalError() const { return fatal_; }
    // The level line of a level in play that was stopped before it ended, in place of its
    // "won/failed after" line: "did not end within L s".
    void ReportStopped(double limitSeconds) const;

private:
    void WatchLevel();

    AppOptions options_;
    hole::Ref<GameManager> watched_;  // the game controller of the level in play
    bool levelOpen_ = false;
    int shownNumber_ = 0;
    int templateIndex_ = 0;
    int completedAtStart_ = 0;
    double startTime_ = 0.0;
    int levelsEnded_ = 0;
    int levelsWon_ = 0;
    bool fatal_ = false;
    std::uint64_t logCursor_ = 0;
    bool print_ = true;
    bool lastWon_ = false;
    double lastSeconds_ = 0.0;
    bool templateChecked_ = false;  // --template compared with the template the first level plays
};

}  // namespace hole_app
