#pragma once
// Watches a run frame by frame: notices each level start and end, prints one line per level,
//   level <shown number> (template <index>): won|failed after <seconds> s
// (simulated seconds from the level's start, one decimal), and notices a scene that failed to load.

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
    explicit LevelReporter(const AppOptions& options);
    void AfterFrame(hole::Engine& engine);
    int levelsEnded() const { return levelsEnded_; }
    int levelsWon() const { return levelsWon_; }
    bool sawFatalError() const { return fatal_; }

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
    bool templateChecked_ = false;  // --template compared with the template the first level plays
};

}  // namespace hole_app
