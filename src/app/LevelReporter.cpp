#include "app/LevelReporter.h"

#include <cstdio>
#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "levels/LevelGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessMemory.h"
#include "platform/core/Time.h"

namespace hole_app {

LevelReporter::LevelReporter(const AppOptions& options, bool print) : options_(options), print_(print) {}

void LevelReporter::WatchLevel() {
    GameManager* manager = GameManager::Instance.get();
    if (manager != watched_.get()) {
        // A new game scene: a new level (a reload after the last one ended, or the first).
        watched_ = GameManager::Instance;
        levelOpen_ = manager != nullptr;
        if (!levelOpen_) return;
        shownNumber_ = LevelGenerator::_currentLevelDisplay + 1;
        templateIndex_ = LevelGenerator::_currentLevel;
        completedAtStart_ = LevelGenerator::_currentLevelDisplay;
        startTime_ = hole::Time::realtimeSinceStartup();
        if (!templateChecked_ && options_.startTemplate >= 0) {
            // --template asked for a template the game's list does not have: it wrapped into range.
            templateChecked_ = true;
            const LevelGenerator* generator = manager->LevelGenerator.get();
            if (generator && templateIndex_ != options_.startTemplate) {
                std::fprintf(stderr, "hole: template %d is out of range (%zu levels); playing template %d\n",
                             options_.startTemplate, generator->Levels.size(), templateIndex_);
            }
        }
    }
    if (!levelOpen_ || !manager) return;
    Player* player = manager->player.get();
    if (!player || player->state != Player::State::Failed) return;
    // Failed marks every level that is over; a win is the one that advanced the counters.
    levelOpen_ = false;
    const bool won = LevelGenerator::WonSince(completedAtStart_);
    ++levelsEnded_;
    if (won) ++levelsWon_;
    lastWon_ = won;
    lastSeconds_ = hole::Time::realtimeSinceStartup() - startTime_;
    if (levelsEnded_ % kMemoryEvery == 0) {
        hole::Log::Message("resident memory after " + std::to_string(levelsEnded_) +
                           " levels: " + std::to_string(hole::ProcessMemory::ResidentBytes() / 1024) + " kB");
    }
    if (!print_) return;
    std::printf("level %d (template %d): %s after %.1f s\n", shownNumber_, templateIndex_,
                won ? "won" : "failed", lastSeconds_);
    std::fflush(stdout);
}

void LevelReporter::ReportStopped(double limitSeconds) const {
    if (!print_) return;
    std::printf("level %d (template %d): did not end within %g s\n", shownNumber_, templateIndex_,
                limitSeconds);
    std::fflush(stdout);
}

void LevelReporter::AfterFrame(hole::Engine& /*engine*/) {
    WatchLevel();
    // A scene switch that failed leaves an empty scene: nothing more will happen in this run.
    // Its own cursor: the ring stays whole for the debug console's log view.
    for (const hole::LogLine& line : hole::Log::RecentSince(logCursor_)) {
        if (line.channel == hole::LogChannel::Error && line.text.rfind("Loading scene '", 0) == 0)
            fatal_ = true;
    }
}

}  // namespace hole_app
