#pragma once
// The built-in pilot of `--autoplay`: it only presses and lets go of the screen, as a player would.
//
// Pilot mode looks ahead like a player who reads the level: every frame it forecasts, for the next
// 2 s, where each danger will be (moving blocks, orbiters, followers and train cars by their own
// step functions, app/MoverForecast.h; anything else by its last velocity) and where each key will
// be, and plays the hole forward by its own step under a few plans of pressing and letting go (hold all the
// way; hold a while, then let go; let go a while, then hold). A key the hole would take stops the items that
// depend on it where they are then. It keeps holding if a plan that holds now stays clear of every danger,
// lets go if one that lets go now does, and otherwise follows the plan that keeps the widest gap. Hold mode
// holds all the way. Between levels it lets go, and presses again once the next level is there.
//
// A pilot may be told to give up part way: from a share of the hole's path on (`holdFrom`) it holds
// to the end, as a player who plays well and then stops reading the level would.
//
// How forgiving a level is, as the pilot sees it: with `measure` on, every frame it decides in, the
// pilot weighs all its plans (not only up to the first clear one) and counts those that stay clear.
// The level's forgiveness is the share of clear plans over the frames where some plan is not clear,
// the frames where a danger is in play (quiet stretches, where every plan is clear, would only
// measure how long the path is). 1 when no danger ever comes near; 0 when each such frame leaves a
// single way through or none.

#include <unordered_map>
#include <vector>

#include "app/AppOptions.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
class Engine;
class SceneObject;
}  // namespace hole
class Player;
class GameManager;

namespace hole_app {

class Autopilot {
public:
    // The count behind a level's forgiveness: the frames where some plan is not clear, the plans
    // weighed in them and those of them that stayed clear.
    struct PlanTally {
        int contestedFrames = 0;
        long weighed = 0;
        long clear = 0;
        // One frame's count; a frame whose every plan is clear is not contested and adds nothing.
        void Add(int clearPlans, int weighedPlans);
        // The share of clear plans over the contested frames; 1 when there is none.
        double Forgiveness() const;
    };

    // `holdFrom`: the share of the path from which a pilot holds to the end (above 1: never).
    explicit Autopilot(AutoplayMode mode, float holdFrom = 2.0f, bool measure = false)
        : mode_(mode), holdFrom_(holdFrom), measure_(measure) {}
    // Decides before each frame and injects the press or release it wants.
    void BeforeFrame(hole::Engine& engine);
    bool holding() const { return holding_; }
    // Lets go of the screen if it holds it (the run is over, or stopped from outside).
    void Release();
    // The plans counted so far in the level in play (empty unless measuring).
    const PlanTally& tally() const { return tally_; }

private:
    // A danger or a key and its forecast, one position per physics step from now.
    struct Mover {
        std::vector<hole::Vector3> track;
        float reach = 0.0f;           // centre distance at which the hole takes it
        bool danger = false;          // taking it fails the level; else it is a key
        std::vector<int> dependants;  // movers that stop where they are when this key is taken
    };
    // One way of playing the next steps: hold (or let go) for `first` steps, then the opposite.
    struct Plan {
        bool holdFirst = true;
        int first = 0;
    };
    void Press();
    // The smallest gap between the hole's catch volumes and any danger while the hole plays `plan`
    // (negative: a hit).
    float Clearance(const Player& player, Plan plan, const std::vector<Mover>& movers) const;
    // Forecasts of every danger and every key of the level.
    std::vector<Mover> Forecast(const Player& player);

    AutoplayMode mode_;
    float holdFrom_;
    bool measure_;
    PlanTally tally_;
    bool holding_ = false;
    hole::Ref<GameManager> level_;  // the level the pilot pressed in
    int framesInLevel_ = 0;
    std::unordered_map<const hole::SceneObject*, hole::Vector3> lastPositions_;
};

}  // namespace hole_app
