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
    explicit Autopilot(AutoplayMode mode) : mode_(mode) {}
    // Decides before each frame and injects the press or release it wants.
    void BeforeFrame(hole::Engine& engine);
    bool holding() const { return holding_; }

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
    void Release();
    // The smallest gap between the hole's catch volumes and any danger while the hole plays `plan`
    // (negative: a hit).
    float Clearance(const Player& player, Plan plan, const std::vector<Mover>& movers) const;
    // Forecasts of every danger and every key of the level.
    std::vector<Mover> Forecast(const Player& player);

    AutoplayMode mode_;
    bool holding_ = false;
    hole::Ref<GameManager> level_;  // the level the pilot pressed in
    int framesInLevel_ = 0;
    std::unordered_map<const hole::SceneObject*, hole::Vector3> lastPositions_;
};

}  // namespace hole_app
