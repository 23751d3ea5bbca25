#pragma once
// Watches a run frame by frame: counts the levels that ended and prints one line per level, and
// notices a scene that failed to load.

#include "app/AppOptions.h"

namespace hole {
class Engine;
}

namespace hole_app {

class LevelReporter {
public:
    explicit LevelReporter(const AppOptions& options);
    void AfterFrame(hole::Engine& engine);
    int levelsEnded() const { return levelsEnded_; }
    bool sawFatalError() const { return fatal_; }

private:
    AppOptions options_;
    int levelsEnded_ = 0;
    bool fatal_ = false;
    std::size_t logSeen_ = 0;
};

}  // namespace hole_app
