#pragma once
// `hole-level play`: each level is played headless from the game scene, once by the autopilot and
// once with the screen held all the way, as `hole --headless --autoplay[=hold] --template K
// --levels 1` with a fresh data folder plays it. A level must be won by the pilot and lost when held.
// On request also by a pilot that plays well up to a share of the path and holds from there on
// (`holdFrom`): the level must be lost that way too, so holding is punished along the whole path.
// The pilot's run measures how forgiving the level is (Autopilot::PlanTally).

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace level_tool {

// One level to play: a template of the game scene's list, or a file of its own (played as the only
// level of the list, so its colours are those of template 0).
struct PlayRequest {
    std::string name;  // for the table
    int index = 0;     // in the game scene's list (own files: 0)
    std::string file;  // empty: the list's template `index`; else this template file
};

// How one run plays: the autopilot's mode, and for the pilot the share of the path from which it
// holds to the end (above 1: never).
struct RunPlan {
    hole_app::AutoplayMode mode = hole_app::AutoplayMode::Pilot;
    float holdFrom = 2.0f;
};

struct RunOutcome {
    RunPlan plan;        // how it was played
    bool ended = false;  // won or failed within the time limit
    bool won = false;
    double seconds = 0.0;
    float progress = 0.0f;      // the share of the hole's path covered when the run ended
    double forgiveness = -1.0;  // the pilot's run playing all the way: Autopilot::PlanTally's share
    std::string error;          // the level did not load or start
    bool Won() const { return ended && won; }
};

struct PlayResult {
    PlayRequest level;
    RunOutcome pilot, hold;
    std::vector<RunOutcome> heldFrom;  // one a share of PlayOptions::holdFrom, in its order
    int dangers = 0;                   // danger objects of the level when it starts
    float pathLength = 0.0f;           // of the hole's path
    // What the level asks: the pilot wins, and neither holding nor holding from any share asked for does.
    bool Passed() const;
};

struct PlayOptions {
    std::string scene = "scenes/game.json";                 // the game scene (an asset path)
    double limitSeconds = hole_app::kLevelRunLimitSeconds;  // simulated seconds a run may take
    std::vector<float> holdFrom;  // shares of the path (0..1) to hold from, after playing well
    // Called now and then with the share of the whole job done (0..1) and what runs.
    std::function<void(double, const std::string&)> progress;
};

// The requests for `files` (empty: every level of the game scene's list); throws hole::LoadError
// when the game scene does not load.
std::vector<PlayRequest> PlayRequests(const std::vector<std::string>& files, const PlayOptions& options);
// Plays every request: pilot, hold, then holding from each share asked for.
std::vector<PlayResult> PlayLevels(const std::vector<PlayRequest>& levels, const PlayOptions& options);
// One run of one level.
RunOutcome PlayOnce(const PlayRequest& level, RunPlan plan, const PlayOptions& options,
                    const std::function<void(double)>& progress, int* dangers = nullptr,
                    float* pathLength = nullptr);
// The summary table, one line a level.
void PrintSummary(const std::vector<PlayResult>& results, std::ostream& out);

}  // namespace level_tool
