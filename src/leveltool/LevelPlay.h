#pragma once
// `hole-level play`: each level is played headless from the game scene, once by the autopilot and
// once with the screen held all the way, as `hole --headless --autoplay[=hold] --template K
// --levels 1` with a fresh data folder plays it. A level must be won by the pilot and lost when held.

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

struct RunOutcome {
    bool ended = false;  // won or failed within the time limit
    bool won = false;
    double seconds = 0.0;
    std::string error;  // the level did not load or start
};

struct PlayResult {
    PlayRequest level;
    RunOutcome pilot, hold;
    int dangers = 0;          // danger objects of the level when it starts
    float pathLength = 0.0f;  // of the hole's path
    // What the level asks: the pilot wins and holding does not.
    bool Passed() const { return pilot.ended && pilot.won && !(hold.ended && hold.won); }
};

struct PlayOptions {
    std::string scene = "scenes/game.json";  // the game scene (an asset path)
    double limitSeconds = 150.0;             // simulated seconds a run may take
    // Called now and then with the share of the whole job done (0..1) and what runs.
    std::function<void(double, const std::string&)> progress;
};

// The requests for `files` (empty: every level of the game scene's list); throws hole::LoadError
// when the game scene does not load.
std::vector<PlayRequest> PlayRequests(const std::vector<std::string>& files, const PlayOptions& options);
// Plays every request, pilot then hold.
std::vector<PlayResult> PlayLevels(const std::vector<PlayRequest>& levels, const PlayOptions& options);
// One run of one level.
RunOutcome PlayOnce(const PlayRequest& level, hole_app::AutoplayMode mode, const PlayOptions& options,
                    const std::function<void(double)>& progress, int* dangers = nullptr,
                    float* pathLength = nullptr);
// The summary table, one line a level.
void PrintSummary(const std::vector<PlayResult>& results, std::ostream& out);

}  // namespace level_tool
