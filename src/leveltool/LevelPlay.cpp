/*
 * Plays levels in fresh sessions and judges them by the outcome. PlayRequests turns file names
 * into list indexes or files of their own, PlayLevels runs each request with a set of plans, and
 * PlayOnce steps the engine for one run until the level ends, a fatal error shows or time runs
 * out. Each run has its own LevelSession and leaves a RunOutcome behind. Verdict holds the pass
 * rule, which both Passed and PrintSummary use.
 */
#include "leveltool/LevelPlay.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "app/Autopilot.h"
#include "app/LevelReporter.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "hole/DangerItem.h"
#include "leveltool/LevelFile.h"
#include "leveltool/LevelSession.h"
#include "levels/LevelGenerator.h"
#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/LoadError.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace level_tool {
namespace {

namespace fs = std::filesystem;

// An error is tested first, since a run that did not load also has ended at false and would read
// as "no end". A run won after 41.26 seconds reads "won 41.3 s".
std::string Format(const RunOutcome& run) {
    if (!run.error.empty()) return "error";
    if (!run.ended) return "no end";
    char text[48];
    std::snprintf(text, sizeof text, "%s %.1f s", run.won ? "won" : "failed", run.seconds);
    return text;
}

// A run that may fail: where on the path it ended ("won" when it did not).
std::string FormatFailure(const RunOutcome& run) {
    if (!run.error.empty()) return "error";
    if (!run.ended) return "no end";
    if (run.won) return "won";
    char text[48];
    std::snprintf(text, sizeof text, "%.0f%%", 100.0 * run.progress);
    return text;
}

// The order of the tests decides which verdict shows: a level the pilot does not win is reported
// as such even if holding wins it. Passed compares with the text "ok", so the two must change
// together.
std::string Verdict(const PlayResult& r) {
    if (!r.pilot.Won()) return "NOT WON BY THE PILOT";
    if (r.hold.Won()) return "WON BY HOLDING";
    for (const RunOutcome& run : r.heldFrom) {
        if (run.Won()) return "WON BY HOLDING LATE";
    }
    return "ok";
}

}  // namespace

std::vector<PlayRequest> PlayRequests(const std::vector<std::string>& files, const PlayOptions& options) {
    // The list as the game scene names it, read through the game's own loader.
    hole::Engine* engine = hole::Engine::TryGet();
    // Declared ahead of scratch so that an engine made here outlives the scene built on it.
    std::unique_ptr<hole::Engine> own;
    if (!engine) {
        own = std::make_unique<hole::Engine>();
        engine = own.get();
    }
    hole::Scene scratch(*engine, "level list", -1);
    LevelFile scene = LoadLevelFile(hole::AssetPaths::Resolve(options.scene).string(), scratch);
    std::vector<std::string> listed;
    for (hole::SceneObject* object : scene.created) {
        if (auto* generator = object->GetComponent<LevelGenerator>()) {
            for (const hole::TemplateRef& level : generator->Levels) listed.push_back(level.path);
            break;
        }
    }
    Unload(scene);

    std::vector<PlayRequest> requests;
    if (files.empty()) {
        for (std::size_t i = 0; i < listed.size(); ++i)
            requests.push_back({fs::path(listed[i]).stem().string(), static_cast<int>(i), {}});
        return requests;
    }
    for (const std::string& file : files) {
        std::error_code ec;
        const fs::path wanted = fs::weakly_canonical(file, ec);
        // Starts out as a file of its own, with index 0 and an absolute path. A match in the list
        // below sets the index and clears file, which is what marks the request as a list
        // template.
        PlayRequest request{fs::path(file).stem().string(), 0, fs::absolute(file).string()};
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // Canonical paths are compared, so another spelling of a listed file still matches.
            // The loop does not stop at a match, so for a level listed twice the later index is
            // kept.
            if (fs::weakly_canonical(hole::AssetPaths::Resolve(listed[i]), ec) == wanted) {
                request.index = static_cast<int>(i);
                request.file.clear();
            }
        }
        requests.push_back(request);
    }
    return requests;
}

bool PlayResult::Passed() const {
    return Verdict(*this) == "ok";
}

RunOutcome PlayOnce(const PlayRequest& level, RunPlan plan, const PlayOptions& options,
                    const std::function<void(double)>& progress, int* dangers, float* pathLength) {
    RunOutcome outcome;
    outcome.plan = plan;
    {
        // The enclosing block ends the session, and with it the engine and the data folder, before
        // the outcome is returned.
        LevelSession session(level, options.scene, plan.mode);
        hole::Engine& engine = session.engine();
        const hole_app::AppOptions& app = session.options();
        std::string error;
        if (!session.Load(error)) {
            outcome.error = error;
        } else {
            hole_app::LevelReporter reporter(app, false);
            // The pilot that plays all the way measures the level's forgiveness.
            const bool measure = plan.mode == hole_app::AutoplayMode::Pilot && plan.holdFrom > 1.0f;
            // The default holdFrom of 2.0 lies beyond the end of the path, so that pilot run is
            // measured; one with 0.6 is not.
            hole_app::Autopilot pilot(plan.mode, plan.holdFrom, measure);
            bool measured = false;
            // The loop below ends when a level has ended, a fatal error was seen or the time limit
            // has passed. In the last case levelsEnded is still 0, so the outcome reads as not
            // ended.
            const double start = hole::Time::realtimeSinceStartup();
            while (reporter.levelsEnded() == 0 && !reporter.sawFatalError() &&
                   hole::Time::realtimeSinceStartup() - start < options.limitSeconds) {
                // The pilot acts ahead of the step and the reporter looks at what the step left,
                // so the loop condition sees the result of this very frame.
                pilot.BeforeFrame(engine);
                engine.Step();
                reporter.AfterFrame(engine);
                GameManager* manager = GameManager::Instance.get();
                Player* player = manager ? manager->player.get() : nullptr;
                // Taken once, on the first frame with a current level, so the dangers are counted
                // as the level starts and not after play has changed them.
                if (!measured && manager && manager->LevelGenerator &&
                    manager->LevelGenerator->CurrentLevel) {
                    measured = true;
                    MovePath& copy = *manager->LevelGenerator->CurrentLevel;
                    if (dangers)
                        *dangers = static_cast<int>(
                            copy.gameObject().GetComponentsInChildren<DangerItem>(true).size());
                    if (pathLength && copy.PlayerPath) *pathLength = copy.PlayerPath->GetPathDistance();
                }
                if (player) {
                    // Overwritten on each frame that has a player, so the last value stays: where
                    // the run ended.
                    outcome.progress = player->PathProgress();
                    if (progress) progress(outcome.progress);
                }
                // The tally of the level that ends, before the pilot lets go of it.
                if (measure) outcome.forgiveness = pilot.tally().Forgiveness();
            }
            outcome.ended = reporter.levelsEnded() > 0;
            outcome.won = reporter.lastWon();
            outcome.seconds = reporter.lastSeconds();
            if (reporter.sawFatalError()) outcome.error = "the level stopped loading";
        }
    }
    return outcome;
}

std::vector<PlayResult> PlayLevels(const std::vector<PlayRequest>& levels, const PlayOptions& options) {
    std::vector<PlayResult> results;
    // A level takes 2 runs plus one per share: 3 levels with 2 shares make 12. Halfway through the
    // fifth run the progress is (4 + 0.5) / 12 = 0.375. With no levels this is 0, but then nothing
    // divides by it.
    const double runs = static_cast<double>(levels.size() * (2 + options.holdFrom.size()));
    int done = 0;
    for (const PlayRequest& level : levels) {
        PlayResult result;
        result.level = level;
        auto play = [&](RunPlan plan, const std::string& what) {
            auto progress = [&](double share) {
                if (options.progress) options.progress((done + share) / runs, what);
            };
            // The runs of a level share dangers and pathLength; a run that gets no current level
            // leaves the earlier values alone.
            RunOutcome run = PlayOnce(level, plan, options, progress, &result.dangers, &result.pathLength);
            ++done;
            if (options.progress) options.progress(done / runs, what);
            return run;
        };
        result.pilot = play({hole_app::AutoplayMode::Pilot}, level.name + " pilot");
        result.hold = play({hole_app::AutoplayMode::Hold}, level.name + " hold");
        for (float share : options.holdFrom) {
            result.heldFrom.push_back(
                play({hole_app::AutoplayMode::Pilot, share},
                     level.name + " hold from " + std::to_string(std::lround(share * 100.0f)) + "%"));
        }
        results.push_back(result);
    }
    return results;
}

void PrintSummary(const std::vector<PlayResult>& results, std::ostream& out) {
    // The held-from columns are those of the first result (every result is played with the same shares).
    const std::vector<RunOutcome> heldFrom =
        results.empty() ? std::vector<RunOutcome>{} : results.front().heldFrom;
    char line[256];
    std::snprintf(line, sizeof line, "%-24s %-16s %-21s %7s %7s %8s", "level", "pilot", "hold", "dangers",
                  "path", "forgive");
    out << line;
    for (const RunOutcome& run : heldFrom) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "h%ld", std::lround(100.0f * run.plan.holdFrom));
        std::snprintf(line, sizeof line, " %5s", tag);
        out << line;
    }
    out << "  verdict\n";
    for (const PlayResult& r : results) {
        char hold[48];
        // A lost run shows its time and where it failed, as in "failed 12.3 s 45%". For a won or
        // unfinished run the second part would just repeat the first, so it is left empty.
        std::snprintf(hold, sizeof hold, "%s%s%s", Format(r.hold).c_str(),
                      r.hold.Won() || !r.hold.ended ? "" : " ",
                      r.hold.Won() || !r.hold.ended ? "" : FormatFailure(r.hold).c_str());
        char forgive[16] = "-";
        // Forgiveness starts at -1, so a pilot run that measured nothing keeps the dash.
        if (r.pilot.forgiveness >= 0.0) std::snprintf(forgive, sizeof forgive, "%.3f", r.pilot.forgiveness);
        std::snprintf(line, sizeof line, "%-24s %-16s %-21s %7d %7.1f %8s", r.level.name.c_str(),
                      Format(r.pilot).c_str(), hold, r.dangers, r.pathLength, forgive);
        out << line;
        for (const RunOutcome& run : r.heldFrom) {
            std::snprintf(line, sizeof line, " %5s", FormatFailure(run).c_str());
            out << line;
        }
        out << "  " << Verdict(r) << "\n";
    }
    if (!heldFrom.empty())
        out << "hN: held from N% of the path on, after playing well; where that run failed (or won)\n";
}

}  // namespace level_tool
