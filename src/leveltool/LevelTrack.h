#pragma once
// `hole-level track`: where the hole and the named moving objects of a level will be, physics step by
// physics step, as the game moves them. The level is loaded into the game scene as `hole-level play`
// loads it and played as the game plays it up to the first touch (the hold pilot's press, `touchAt`
// seconds after the level appears); from there every track is the mover's own step function played
// forward (app/MoverForecast.h, the functions the autopilot reads the level with): the hole held all
// the way, the hole let go right after the first touch, moving blocks, orbiters, followers and the
// cars of trains. Collisions are not forecast: nothing that moves on its own depends on the hole.
//
// The output is JSON lines (docs/level-tool.md): a header, then one line a physics step.

#include <iosfwd>
#include <string>
#include <vector>

class GameManager;

namespace level_tool {

class LevelSession;

struct TrackOptions {
    std::string scene = "scenes/game.json";  // the game scene (an asset path)
    std::vector<std::string> objects;        // names of moving objects of the level
    double touchAt = 0.0;                    // seconds after the level appears that the first touch comes
    double seconds = 0.0;                    // how long the tracks run; 0: until the holes asked for stop
    bool held = true;                        // print the hole held all the way
    bool free = true;                        // print the hole let go after the first touch
};

// The game run of `session` (loaded) up to the end of the frame in which the first touch is taken:
// the hold pilot presses `touchAt` seconds after the level appears, as in `hole --start-delays`, and
// the screen stays pressed. The level's controller then, or null with `error` set; `touchedAfter`
// gets the seconds from the level's appearance to the end of that frame.
GameManager* RunToFirstTouch(LevelSession& session, double touchAt, std::string& error,
                             double* touchedAfter = nullptr);

// Writes the tracks of `file` to `out`; problems go to `err`. Returns the exit code: 0, or 1 when
// the level does not load or an object asked for is missing, named twice or does not move.
int TrackLevel(const std::string& file, const TrackOptions& options, std::ostream& out, std::ostream& err);

}  // namespace level_tool
