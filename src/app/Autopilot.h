#pragma once
// The built-in pilot of `--autoplay`: it only presses and lets go of the screen, as a player would.
//
// Pilot mode holds to boost and lets go when holding would bring the hole too close to a danger
// object: every frame it plays the next 1.2 s forward twice (holding, and letting go) along the
// hole's path against the dangers' extrapolated motion, and picks the safer, preferring to hold.
// Hold mode holds all the way. Between levels it lets go, and presses again once the next level is
// there.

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
    struct Danger {
        hole::Vector3 position;
        hole::Vector3 velocity;
    };
    void Press();
    void Release();
    // The smallest gap between the hole and any danger over the horizon (negative: a hit).
    float Clearance(const Player& player, bool hold, const std::vector<hole::Vector3>& path,
                    const std::vector<Danger>& dangers) const;
    std::vector<hole::Vector3> PathAhead(const Player& player) const;
    std::vector<Danger> TrackDangers();

    AutoplayMode mode_;
    bool holding_ = false;
    hole::Ref<GameManager> level_;  // the level the pilot pressed in
    int framesInLevel_ = 0;
    std::unordered_map<const hole::SceneObject*, hole::Vector3> lastPositions_;
};

}  // namespace hole_app
