/*
 * Loads one level in a headless session, plays it up to the first touch and prints where the hole
 * and the named movers will be at each physics step. TrackLevel drives the work: RunToFirstTouch
 * steps the engine until the game has started, and the forecasts are then made from the state the
 * level is in at that moment. The hole is forecast first, because its stopping point may decide
 * how many steps the other tracks need. The output is a JSON header followed by one line a step,
 * with LineWriter turning world positions into the level's frame.
 */
#include "leveltool/LevelTrack.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/Autopilot.h"
#include "app/MoverForecast.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "leveltool/LevelPlay.h"
#include "leveltool/LevelSession.h"
#include "levels/LevelGenerator.h"
#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "paths/MovingItem.h"
#include "paths/MovingRound.h"
#include "platform/assets/LoadError.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace level_tool {
namespace {

using hole::Vector3;
using hole_app::Track;

// How long the hole may take to the end of its path, and how long the first touch may wait to be
// taken once it is due: a run that goes past either is reported, not printed.
constexpr double kLongestPath = 300.0;
// Added to the touch delay: with a delay of 2 s the run is given up 7 s after the level appeared.
constexpr double kTouchGrace = 5.0;

// A named object of the level and its forecast: one track, or one a car for a train.
struct Tracked {
    std::string name;
    std::string kind;  // "item", "orbiter", "follower" or "train"
    // Indexed by step, with entry 0 as the first line printed; a train's tracks keep the order in
    // which its cars were forecast.
    std::vector<Track> tracks;
};

// Searches depth first, starting with the object itself, and gathers all matches instead of
// stopping at the first, so the caller can tell a missing name from an ambiguous one.
void CollectNamed(hole::SceneObject& object, const std::string& name,
                  std::vector<hole::SceneObject*>& found) {
    if (object.name() == name) found.push_back(&object);
    for (hole::Transform* child : object.transform().children())
        CollectNamed(child->gameObject(), name, found);
}

// The forecast of a moving object by its mover; empty kind when nothing moves it.
Tracked Forecast(const hole::SceneObject& object, int steps, float dt) {
    Tracked tracked;
    tracked.name = object.name();
    // The first mover found decides, so the order of the tests matters: an object with both a
    // MovingRound and a MovingItem is forecast as an orbiter. A MoveByPath without a path leaves
    // the kind empty.
    if (const auto* train = object.GetComponent<EnemyTrain>()) {
        tracked.kind = "train";
        for (hole_app::CarForecast& car : hole_app::ForecastTrain(*train, steps, dt))
            tracked.tracks.push_back(std::move(car.track));
    } else if (const auto* round = object.GetComponent<MovingRound>()) {
        tracked.kind = "orbiter";
        tracked.tracks.push_back(hole_app::ForecastRound(*round, steps, dt));
    } else if (const auto* item = object.GetComponent<MovingItem>()) {
        tracked.kind = "item";
        tracked.tracks.push_back(hole_app::ForecastItem(*item, steps, dt));
    } else if (const auto* follower = object.GetComponent<MoveByPath>(); follower && follower->Path()) {
        tracked.kind = "follower";
        tracked.tracks.push_back(hole_app::ForecastFollower(*follower, steps, dt));
    }
    return tracked;
}

// The step from which the hole stands still for good (at its path's end, or where it stopped).
int StopStep(const Track& track) {
    // Walks back from the end while neighbouring positions are exactly equal. For positions A, B,
    // C, C, C it returns 2. A pause in the middle does not count, a hole that never moves gives 0,
    // and an empty track gives -1.
    int stop = static_cast<int>(track.size()) - 1;
    while (stop > 0 && track[static_cast<std::size_t>(stop - 1)] == track[static_cast<std::size_t>(stop)])
        --stop;
    return stop;
}

// Appends to the caller's string, so one line can be built from many positions. It keeps a
// reference to the level's transform, which must outlive it.
class LineWriter {
public:
    explicit LineWriter(const hole::Transform& level) : level_(level) {}
    // A ground position (x, z) in the level's own frame; null for a place out of reach.
    void Position(std::string& line, Vector3 world) const {
        // Tested before the conversion, because the marker is a world value and would no longer
        // compare equal in the level's frame.
        if (world == hole_app::kOutOfReach) {
            line += "null";
            return;
        }
        const Vector3 local = level_.InverseTransformPoint(world);
        char text[64];
        // The height is dropped: a local point (1.5, 0, -2) is written as [1.5000,-2.0000].
        std::snprintf(text, sizeof text, "[%.4f,%.4f]", static_cast<double>(local.x),
                      static_cast<double>(local.z));
        line += text;
    }

private:
    const hole::Transform& level_;
};

}  // namespace

// Works in two phases told apart by appearedAt, which stays negative until a GameManager exists.
// After that the delay and the time limit are both counted from the level's appearance, not from
// the start of the engine.
GameManager* RunToFirstTouch(LevelSession& session, double touchAt, std::string& error,
                             double* touchedAfter) {
    hole::Engine& engine = session.engine();
    hole_app::Autopilot pilot(hole_app::AutoplayMode::Hold);
    const double limit = touchAt + kTouchGrace;
    double appearedAt = -1.0;
    while (appearedAt < 0.0 || hole::Time::realtimeSinceStartup() - appearedAt < limit) {
        GameManager* manager = GameManager::Instance.get();
        if (manager && appearedAt < 0.0) appearedAt = hole::Time::realtimeSinceStartup();
        // As `--start-delays` times it: the pilot takes the screen once the delay is over.
        if (manager && hole::Time::realtimeSinceStartup() - appearedAt >= touchAt - 1e-6)
            pilot.BeforeFrame(engine);
        engine.Step();
        // Read again because the step may have changed the instance; the pointer from before it
        // must not be relied on.
        manager = GameManager::Instance.get();
        if (manager && manager->IsGameStarted()) {
            if (touchedAfter) *touchedAfter = hole::Time::realtimeSinceStartup() - appearedAt;
            return manager;
        }
        // Bounds the wait for a level that does not appear, which the loop condition lets through.
        if (appearedAt < 0.0 && hole::Time::realtimeSinceStartup() > limit) break;
    }
    error = "the first touch was not taken";
    return nullptr;
}

int TrackLevel(const std::string& file, const TrackOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<PlayRequest> requests;
    PlayOptions play;
    play.scene = options.scene;
    try {
        requests = PlayRequests({file}, play);
    } catch (const hole::LoadError& e) {
        err << e.what() << "\n";
        return 1;
    }
    // The game's own log lines stay off the output and off the terminal.
    hole::Log::SetEchoToStderr(false);
    // Turns the log echo back on at every return. Being declared before the session, it is
    // destroyed after it, so lines logged while the session is torn down stay hidden too.
    struct EchoBack {
        ~EchoBack() { hole::Log::SetEchoToStderr(true); }
    } echoBack;

    LevelSession session(requests.front(), options.scene, hole_app::AutoplayMode::Hold);
    std::string error;
    double touch = 0.0;
    // When loading fails the run is skipped and `error` keeps the loader's message; the null
    // manager makes the checks below leave it alone.
    GameManager* manager =
        session.Load(error) ? RunToFirstTouch(session, options.touchAt, error, &touch) : nullptr;
    Player* player = manager ? manager->player.get() : nullptr;
    MovePath* level =
        manager && manager->LevelGenerator ? manager->LevelGenerator->CurrentLevel.get() : nullptr;
    if (manager && (!player || !level || !player->MovePath))
        error = "the game scene has no hole on the level's path";
    if (!error.empty()) {
        err << file << ": " << error << "\n";
        return 1;
    }

    const float dt = hole::Time::fixedDeltaTime();
    // The extra one counts step 0: 2 seconds at a dt of 0.02 give 101 lines, steps 0 to 100. With
    // no duration set this is a placeholder, replaced once the stops are known.
    int steps = static_cast<int>(options.seconds / dt + 0.5) + 1;
    const int cap = options.seconds > 0.0 ? steps : static_cast<int>(kLongestPath / dt);
    const Track held = hole_app::ForecastHole(*player, true, cap, cap, dt);
    const Track free = hole_app::ForecastHole(*player, false, cap, cap, dt);
    const int heldStop = StopStep(held);
    const int freeStop = StopStep(free);
    if (options.seconds <= 0.0) {
        // A hole that is not printed counts as 0, so it cannot lengthen the output.
        const int last = std::max(options.held ? heldStop : 0, options.free ? freeStop : 0);
        // A stop on the last forecast step cannot be told from a hole that is still moving there,
        // so it is reported as not arriving.
        if (last >= cap - 1) {
            err << file << ": the hole does not reach the end of its path within " << kLongestPath << " s\n";
            return 1;
        }
        // Keeps the stopping step itself: stops at 240 and 15 give 241 lines, the earlier hole
        // repeating its final place.
        steps = last + 1;
    }

    std::vector<Tracked> tracked;
    for (const std::string& name : options.objects) {
        std::vector<hole::SceneObject*> found;
        CollectNamed(level->gameObject(), name, found);
        if (found.size() != 1) {
            err << file << ": " << (found.empty() ? "no object" : std::to_string(found.size()) + " objects")
                << " named '" << name << "' in the level\n";
            return 1;
        }
        // Needs the final value of `steps`, since the print loop reads these tracks at every step
        // up to it.
        Tracked forecast = Forecast(*found.front(), steps, dt);
        if (forecast.kind.empty()) {
            err << file << ": '" << name
                << "' does not move (it has no MovingItem, MovingRound, MoveByPath or EnemyTrain)\n";
            return 1;
        }
        tracked.push_back(std::move(forecast));
    }

    // nlohmann::json sorts its keys, so the header comes out in alphabetical order whatever the
    // order of the assignments.
    nlohmann::json header;
    header["file"] = file;
    header["level"] = level->gameObject().name();
    // Figures as they were set, not as a float widens them (0.02, not 0.019999999552965164).
    auto rounded = [](double value) { return std::round(value * 1e6) / 1e6; };
    header["dt"] = rounded(dt);
    header["touch"] = rounded(touch);
    header["steps"] = steps;
    header["path"] = rounded(player->MovePath->GetPathDistance());
    if (options.held) header["ends"]["held"] = heldStop;
    if (options.free) header["ends"]["free"] = freeStop;
    // Set explicitly so that a run without named objects still writes an empty object here.
    header["objects"] = nlohmann::json::object();
    for (const Tracked& t : tracked) header["objects"][t.name] = t.kind;
    out << header.dump() << "\n";

    std::vector<std::string> keys;
    // Dumping each name as JSON quotes and escapes it; doing so once spares the work at every
    // step.
    for (const Tracked& t : tracked) keys.push_back(nlohmann::json(t.name).dump());
    const LineWriter writer(level->transform());
    std::string line;
    // The lines are put together by hand, which fixes the key order and the four decimals; any
    // change must keep the commas and brackets balanced.
    for (int step = 0; step < steps; ++step) {
        const auto at = static_cast<std::size_t>(step);
        line = "{\"step\":" + std::to_string(step);
        // The key is appended first, as += returns the line itself, and Position then adds the
        // value. Past the end of the track its last position repeats.
        if (options.held) writer.Position(line += ",\"held\":", held[std::min(at, held.size() - 1)]);
        if (options.free) writer.Position(line += ",\"free\":", free[std::min(at, free.size() - 1)]);
        line += ",\"objects\":{";
        for (std::size_t i = 0; i < tracked.size(); ++i) {
            if (i) line += ",";
            line += keys[i] + ":";
            const Tracked& t = tracked[i];
            if (t.kind != "train") {
                // There is no clamp here: the track must hold an entry for every step printed.
                writer.Position(line, t.tracks.front()[at]);
                continue;
            }
            // A train is written as an array with one position a car, even when it has a single
            // car.
            line += "[";
            for (std::size_t c = 0; c < t.tracks.size(); ++c) {
                if (c) line += ",";
                writer.Position(line, t.tracks[c][at]);
            }
            line += "]";
        }
        line += "}}\n";
        out << line;
    }
    // A failed write, such as to a full disk, leaves the stream bad and makes the exit code 1.
    return out.good() ? 0 : 1;
}

}  // namespace level_tool
