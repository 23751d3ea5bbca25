/*
 * Parses the hole-level command line with CLI11, runs the chosen subcommand and turns its outcome
 * into an exit code. RunLevelTool binds the options to local variables, parses, sets the assets
 * root, registers the types and then dispatches. Check and Play wrap their subcommands here,
 * reporting problems and counting failures; tracking and editing go straight to their own
 * functions. While levels play, a ProgressBar draws on stderr with the engine's log echo switched
 * off, and it is wiped before the summary is printed.
 */
#include "leveltool/LevelTool.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "app/RegisterTypes.h"
#include "leveltool/LevelCheck.h"
#include "leveltool/LevelEdit.h"
#include "leveltool/LevelPlay.h"
#include "leveltool/LevelTrack.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/LoadError.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace level_tool {
namespace {

// A progress bar on stderr, only when it is a terminal.
class ProgressBar {
public:
    ProgressBar() : enabled_(isatty(STDERR_FILENO) == 1) {}
    ~ProgressBar() { Finish(); }
    void Show(double share, const std::string& what) {
        if (!enabled_) return;
        constexpr int kWidth = 30;
        // Adding 0.5 before the cast rounds to nearest: a share of 0.333 shows 33% and fills 10 of
        // the 30 cells.
        const int percent = static_cast<int>(share * 100.0 + 0.5);
        if (shown_ && percent == percent_ && what == what_) return;  // redraw only when it moves
        percent_ = percent;
        what_ = what;
        const int filled = std::clamp(static_cast<int>(share * kWidth + 0.5), 0, kWidth);
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(kWidth, '.');
        // The carriage return redraws over the same terminal line, and the padding to 28
        // characters lets a short label cover the rest of a longer one before it.
        std::fprintf(stderr, "\r[%s] %3d%%  %-28s", bar.c_str(), percent, what.c_str());
        std::fflush(stderr);
        shown_ = true;
    }
    // Overwrites the bar with 72 blanks, enough for the 67 columns a label of up to 28 characters
    // gives. Clearing shown_ makes a second call, such as the destructor's, do nothing.
    void Finish() {
        if (shown_) std::fprintf(stderr, "\r%-72s\r", "");
        shown_ = false;
    }

private:
    bool enabled_;
    bool shown_ = false;
    int percent_ = -1;
    std::string what_;
};

// Goes on after a failure, so one run reports on every file. An empty string from CheckLevelFile
// means the file loads; otherwise the string is the message to print.
int Check(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    int failed = 0;
    for (const std::string& file : files) {
        const std::string problem = CheckLevelFile(file);
        if (problem.empty()) {
            out << file << ": ok\n";
        } else {
            err << problem << "\n";
            ++failed;
        }
    }
    if (failed) err << failed << " of " << files.size() << " file(s) do not load\n";
    return failed ? 1 : 0;
}

// Takes the options by value because it installs a progress callback that refers to the local bar;
// the caller's copy never holds that reference.
int Play(const std::vector<std::string>& files, PlayOptions options, std::ostream& out, std::ostream& err) {
    std::vector<PlayRequest> levels;
    try {
        // Runs before the bar exists and before the log is muted, so a load error can return at
        // once with nothing to undo.
        levels = PlayRequests(files, options);
    } catch (const hole::LoadError& e) {
        err << e.what() << "\n";
        return 1;
    }
    ProgressBar bar;
    options.progress = [&](double share, const std::string& what) { bar.Show(share, what); };
    // The game's own log lines would tear the bar and the table apart.
    hole::Log::SetEchoToStderr(false);
    const std::vector<PlayResult> results = PlayLevels(levels, options);
    hole::Log::SetEchoToStderr(true);
    // The destructor would come too late: the bar has to be gone before the table is written to
    // what may be the same terminal.
    bar.Finish();
    PrintSummary(results, out);
    int failed = 0;
    for (const PlayResult& r : results) {
        // The pilot's error and the verdict are looked at separately, so the message adds detail
        // while the count rests on Passed() alone.
        if (!r.pilot.error.empty()) err << r.level.name << ": " << r.pilot.error << "\n";
        if (!r.Passed()) ++failed;
    }
    if (failed) err << failed << " of " << results.size() << " level(s) do not hold\n";
    return failed ? 1 : 0;
}

}  // namespace

int RunLevelTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"hole-level - check, edit and play the game's level files", "hole-level"};
    // A command line with no subcommand fails in parse and so ends with exit code 2.
    app.require_subcommand(1);
    std::string assets;
    app.add_option("--assets", assets,
                   "The assets folder template paths are read from (default: the game's)");

    std::vector<std::string> checkFiles;
    CLI::App* check =
        app.add_subcommand("check", "Load level templates or scenes as the game does; list every error");
    check->add_option("files", checkFiles, "Files to check")->required();

    std::vector<std::string> playFiles;
    PlayOptions playOptions;
    CLI::App* play =
        app.add_subcommand("play", "Play levels headless with the autopilot and with a held screen");
    play->add_option("files", playFiles, "Level templates (default: every level of the game scene)");
    play->add_option("--scene", playOptions.scene, "The game scene, as an asset path");
    play->add_option("--limit", playOptions.limitSeconds, "Simulated seconds a run may take")
        ->check(CLI::PositiveNumber);
    // Kept apart from playOptions.holdFrom because the user types percent while the player takes
    // shares; the values are converted after parsing.
    std::vector<float> holdFromPercent;
    play->add_option("--hold-from", holdFromPercent,
                     "Also play each level well up to these shares of its path (percent) and hold from there "
                     "on: each such run must lose too")
        ->delimiter(',')
        ->allow_extra_args(false)
        ->check(CLI::Range(0.0f, 100.0f));

    std::string trackFile, trackHole = "both";
    TrackOptions trackOptions;
    CLI::App* track = app.add_subcommand(
        "track",
        "Print, per physics step, where the hole and named moving objects of a level will be (JSON lines)");
    track->add_option("file", trackFile, "The level template")->required();
    track
        ->add_option("--object", trackOptions.objects,
                     "Moving objects of the level by name (a moving block, orbiter, follower or train); "
                     "repeat it or give a comma-separated list")
        ->delimiter(',');
    track
        ->add_option("--hole", trackHole,
                     "The hole's tracks to print: held (all the way from the first touch), free (let go "
                     "after the first touch) or both")
        ->check(CLI::IsMember({"held", "free", "both"}));
    track
        ->add_option("--touch-at", trackOptions.touchAt,
                     "Seconds after the level appears that the first touch comes (as --start-delays)")
        ->check(CLI::NonNegativeNumber);
    track
        ->add_option(
            "--seconds", trackOptions.seconds,
            "Simulated seconds the tracks run (default: until the holes printed stop at the path's end)")
        ->check(CLI::PositiveNumber);
    track->add_option("--scene", trackOptions.scene, "The game scene, as an asset path");

    std::string genFile, genNode, genChain;
    CLI::App* gen =
        app.add_subcommand("gen-blocks", "Run \"Gen Blocks\" on a path node, or on each node of a chain");
    gen->add_option("file", genFile, "The level file (written back)")->required();
    CLI::Option* node = gen->add_option("--node", genNode, "The node whose own link is filled");
    CLI::Option* chain =
        gen->add_option("--chain", genChain, "The first node of a chain: each of its links is filled");
    // Giving both is a parse error. Giving neither is legal to the parser and is caught by hand
    // before the dispatch.
    node->excludes(chain);

    std::string fixFile, fixObject;
    CLI::App* fix =
        app.add_subcommand("fix-path", "Run \"Fix Path\" on a moving item: its points move 200 along +x");
    fix->add_option("file", fixFile, "The level file (written back)")->required();
    fix->add_option("--object", fixObject, "The object carrying the MovingItem")->required();

    std::string alignFile;
    CLI::App* align =
        app.add_subcommand("align-trains", "Line every train's markers and car up with its track");
    align->add_option("file", alignFile, "The level file (written back)")->required();

    std::string addFile, addScene = "scenes/game.json";
    CLI::App* add =
        app.add_subcommand("add", "Check a level template and append it to the game scene's level list");
    add->add_option("file", addFile, "The level template, inside the assets folder")->required();
    add->add_option("--scene", addScene, "The scene holding the list, as an asset path");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help by throwing too, with exit code 0, so that case prints to `out` and
        // counts as success.
        if (e.get_exit_code() == 0) {
            out << app.help();
            return 0;
        }
        err << "hole-level: " << e.what() << "\nRun 'hole-level --help' for the commands.\n";
        return 2;
    }
    if (!assets.empty()) hole::AssetPaths::SetRoot(assets);
    hole_app::RegisterAllTypes();

    // 25 percent becomes a share of 0.25; the parser has already limited the values to 0 to 100.
    for (float percent : holdFromPercent) playOptions.holdFrom.push_back(percent / 100.0f);
    if (*play) return Play(playFiles, playOptions, out, err);
    if (*track) {
        // \"both\" differs from either word, so it sets both flags, while \"held\" and \"free\"
        // each clear the other's. The parser admits no fourth word.
        trackOptions.held = trackHole != "free";
        trackOptions.free = trackHole != "held";
        return TrackLevel(trackFile, trackOptions, out, err);
    }
    // Built after play and track have returned, since a LevelSession owns an engine of its own;
    // the remaining subcommands run while this one exists.
    hole::Engine engine;
    if (*check) return Check(checkFiles, out, err);
    if (*gen && genNode.empty() && genChain.empty()) {
        err << "hole-level gen-blocks: give --node NAME or --chain NAME\n";
        return 2;
    }
    if (*gen)
        return genNode.empty() ? GenBlocksOnChain(genFile, genChain, out, err)
                               : GenBlocksOnNode(genFile, genNode, out, err);
    if (*fix) return FixPath(fixFile, fixObject, out, err);
    if (*align) return AlignTrains(alignFile, out, err);
    if (*add) return AddLevel(addFile, addScene, out, err);
    // Each subcommand declared above has returned by here; a new one needs its own dispatch line
    // or it ends as a bad command line.
    return 2;
}

}  // namespace level_tool
