#pragma once
// What the command line asks of one run of the game.

#include <optional>
#include <string>
#include <vector>

namespace hole_app {

enum class AutoplayMode { Off, Pilot, Hold };

// Simulated seconds a pilot's or a held run of one level may take before it counts as not ending
// (the longest level ends in well under a minute).
constexpr double kLevelRunLimitSeconds = 150.0;

struct AppOptions {
    std::string scene;             // a scene of the build list by name; empty: the start-up scene
    bool headless = false;         // no window, simulated clock
    bool windowRequested = false;  // --window: fail instead of falling back to headless
    AutoplayMode autoplay = AutoplayMode::Off;
    int frames = -1;         // stop after this many frames (-1: no limit)
    int levels = -1;         // stop after this many levels have ended (-1: no limit)
    int startTemplate = -1;  // --template K: start at level template K
    std::string levelFile;   // --level-file F: every level played is this template file
    std::string screenshot;  // PNG written after the last frame
    std::string dataDir;
    std::string platform = "desktop";
    bool overlays = false;  // designer overlays on from the start
    bool console = false;   // the debug console's object shown (back-quote opens the window)
    bool watch = false;     // reload the level in play when its files change on disk
    bool offline = false;   // the remote-configuration server cannot be reached
    unsigned seed = 0;      // the autopilot's own random seed
    bool verbose = false;   // every log line on stderr, not only warnings and errors
    // --start-delays: the start template played once with the pilot and once holding for each of
    // these first-touch delays (seconds after the level appears), all in this process
    std::vector<float> startDelays;
    // --run-limit: with --start-delays, a run not ended this many simulated seconds after its first
    // touch is stopped and reported as not ended (a pilot can wait for ever before a danger that
    // never leaves its way)
    double runLimitSeconds = kLevelRunLimitSeconds;
    std::string recordFile;  // --record F: the run's touches written to this replay file
    std::string replayFile;  // --replay F: the file's touches played instead of the player's
    int steps = -1;          // stop after this many physics steps (-1: no limit)
    bool printHash = false;  // print the run's fingerprint at the end (app/RunDigest.h)
};

}  // namespace hole_app
