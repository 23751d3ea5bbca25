/*
 * Turns the arguments into an AppOptions, or into an exit code and a text to print. CLI11 does the
 * reading: options are bound to fields of the result, so the parse writes straight into them, and
 * validators refuse bad values while it runs. What a single validator does not settle is checked
 * afterwards: empty texts, options that clash with a replay, and the autoplay word. A failure
 * returns at once with exit code 2; an exitCode still at -1 tells the caller to go on.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/NumberText.h"

namespace hole_app {
namespace {

// A whole number of at least `least`, said plainly when it is not ("--levels must be at least 1").
CLI::Validator AtLeast(const std::string& option, long least) {
    // CLI11 takes an empty text from this function as acceptance and any other text as the error.
    // The captures are copies because the validator is kept and run after this call has returned.
    return CLI::Validator(
        [option, least](std::string& text) -> std::string {
            std::size_t used = 0;
            long value = 0;
            try {
                value = std::stol(text, &used);
            } catch (const std::exception&) {
                // stol throws both when there is no number and when the number does not fit a
                // long; 0 here sends both to the "whole number" message.
                used = 0;
            }
            // stol stops at the first character it cannot use: "12x" gives used = 2 against a size
            // of 3 and is refused, as is "1.5" with 1 against 3.
            if (used == 0 || used != text.size()) return option + " takes a whole number, not '" + text + "'";
            if (value < least) return option + " must be at least " + std::to_string(least);
            // Where long has 64 bits, 3000000000 passes stol and is stopped only here, before it
            // could reach an int.
            if (value > std::numeric_limits<int>::max()) return option + " is too large";
            return {};
        },
        "", "at least " + std::to_string(least));
}

// A time in seconds: a finite number, not negative ("nan" would never come).
// Times in seconds: at least 0, or with `positive` more than 0.
CLI::Validator Seconds(const std::string& option, bool positive = false) {
    return CLI::Validator(
        [option, positive](std::string& text) -> std::string {
            float value = 0.0f;
            // Zero depends on the caller: --start-delays accepts 0, a touch as soon as the level
            // appears, while --run-limit passes `positive` and refuses it.
            if (!hole::NumberText::TryParseFloat(text, value) || value < 0.0f || (positive && value == 0.0f))
                return option +
                       (positive ? " takes a time of more than 0 seconds, not '"
                                 : " takes times of at least 0 seconds, not '") +
                       text + "'";
            return {};
        },
        "", "seconds");
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    // A reference into the result, so whatever the parse writes is already in what gets returned.
    AppOptions& o = result.options;
    CLI::App app{"hole - swallow the level, dodge the danger", "hole"};
    app.set_version_flag("--version", "hole 0.1.0");
    // Read as plain text first and turned into an AutoplayMode only after the parse.
    std::string autoplay;
    app.add_option("--scene", o.scene, "Start in this scene of the build list (startup, game, editor)");
    app.add_flag("--headless", o.headless, "No window: simulated clock, null renderer");
    app.add_flag("--window", o.windowRequested, "Insist on a window (no headless fallback)");
    app.add_option("--autoplay", autoplay, "Let the built-in pilot play: 'pilot' (default) or 'hold'")
        ->expected(0, 1)
        ->default_str("pilot");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(AtLeast("--frames", 0));
    app.add_option("--levels", o.levels, "Stop after N levels have ended")->check(AtLeast("--levels", 1));
    app.add_option("--template", o.startTemplate, "Start at level template K")
        ->check(AtLeast("--template", 0));
    app.add_option("--level-file", o.levelFile,
                   "Play this level template file (an editor save) as every level")
        ->check(CLI::ExistingFile);
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame");
    app.add_option("--data-dir", o.dataDir, "Folder for settings, logs and local service stores");
    app.add_option("--platform", o.platform, "The platform the service code believes it runs on")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    app.add_flag("--overlays", o.overlays, "Show designer overlays from the start");
    app.add_flag("--console", o.console,
                 "Show the debug console's object (the back-quote key opens the window)");
    app.add_flag("--watch", o.watch,
                 "Reload the level in play when its file or its templates change on disk");
    app.add_flag("--offline", o.offline,
                 "No remote-configuration server: fetches fail, values stay as last activated");
    app.add_option("--seed", o.seed, "Seed of the autopilot's own random generator");
    app.add_flag("--verbose", o.verbose,
                 "Show every log line on stderr (by default only warnings and errors)");
    // The delimiter splits "0,0.5,1" into three values and the check runs on each, so one bad
    // delay refuses the whole list.
    app.add_option("--start-delays", o.startDelays,
                   "Play the start level with the pilot and holding, the first touch this many seconds "
                   "after the level appears, for each delay of the list (0,0.5,1)")
        ->delimiter(',')
        ->check(Seconds("--start-delays"));
    app.add_option("--run-limit", o.runLimitSeconds,
                   "With --start-delays: stop a run that has not ended this many seconds after its first "
                   "touch")
        ->check(Seconds("--run-limit", true))
        ->default_str("150");
    app.add_option("--record", o.recordFile, "Write the run's touches to this replay file");
    app.add_option(
        "--replay", o.replayFile,
        "Play this replay file's touches instead of the player's, on the level it was recorded on");
    app.add_option("--steps", o.steps, "Stop after N physics steps")->check(AtLeast("--steps", 1));
    app.add_flag(
        "--print-hash", o.printHash,
        "At the end print the run's fingerprint: steps, a hash of every transform after each physics "
        "step, the swallowed count and the level result");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive here as exceptions, with code 0. The library's
        // various error codes all become 2, the program's code for a bad request.
        result.exitCode = e.get_exit_code() == 0 ? 0 : 2;
        result.output = e.get_exit_code() == 0
                            ? app.help()
                            : std::string("hole: ") + e.what() + "\n" + "Run 'hole --help' for the options.";
        // A version request has code 0 as well, so the help text was stored just above and must be
        // replaced here.
        if (dynamic_cast<const CLI::CallForVersion*>(&e)) result.output = "hole 0.1.0";
        return result;
    }
    // An empty folder would silently mean the user's own data folder, progress and all.
    if (app.count("--data-dir") && o.dataDir.empty()) {
        result.exitCode = 2;
        result.output = "hole: --data-dir needs a folder, not an empty text";
        return result;
    }
    // A replay brings its own touches, scene and level.
    if (app.count("--replay")) {
        // The first match in this order is the one named: with both --scene and --record given,
        // the message names --record. Limits such as --frames and --steps are not listed, so they
        // can still shorten a replay.
        for (const char* other :
             {"--autoplay", "--record", "--scene", "--template", "--level-file", "--start-delays"}) {
            if (!app.count(other)) continue;
            result.exitCode = 2;
            result.output =
                std::string("hole: --replay plays the file's own touches on the level it names; ") +
                "it does not go with " + other;
            return result;
        }
    }
    for (const auto& [option, file] : {std::pair{"--record", &o.recordFile}, {"--replay", &o.replayFile}}) {
        if (!app.count(option) || !file->empty()) continue;
        result.exitCode = 2;
        result.output = std::string("hole: ") + option + " needs a file, not an empty text";
        return result;
    }
    if (app.count("--autoplay")) {
        // A bare --autoplay is allowed and may leave the text empty, which means the pilot.
        // Without the option this block is skipped and the mode keeps its default.
        if (autoplay.empty() || autoplay == "pilot") {
            o.autoplay = AutoplayMode::Pilot;
        } else if (autoplay == "hold") {
            o.autoplay = AutoplayMode::Hold;
        } else {
            result.exitCode = 2;
            result.output = "hole: --autoplay takes 'pilot' or 'hold', not '" + autoplay + "'";
            return result;
        }
    }
    return result;
}

}  // namespace hole_app
