#pragma once
// Forecasts of what moves in a level: one position per physics step, the first one now. Each comes
// from the mover's own step function (the one its physics-step hook calls), played forward on a copy
// of its motion, so a change to how a mover moves changes its forecast with it. The one rule written
// here is the physics engine's part: a moving block's body travels by the velocity its step gives.
// Collisions are not forecast.

#include <vector>

#include "platform/core/Vector.h"

class EnemyTrain;
class MoveByPath;
class MovingItem;
class MovingRound;
class Player;

namespace hole_app {

using Track = std::vector<hole::Vector3>;

// Where a car stands while it is hidden at its spawner and once it has left its track: out of reach.
inline const hole::Vector3 kOutOfReach(1e6f, 0.0f, 1e6f);

// A moving block back and forth along its points.
Track ForecastItem(const MovingItem& item, int steps, float dt);
// An orbiter around its pivot.
Track ForecastRound(const MovingRound& round, int steps, float dt);
// A follower along its path.
Track ForecastFollower(const MoveByPath& follower, int steps, float dt);

// One car of a train: on the track, waiting at the spawner, or of a train not released yet (`car`
// is then none).
struct CarForecast {
    const MoveByPath* car = nullptr;
    Track track;
};
// The cars of a spawner: those it released that are on the track or wait for the car ahead, and
// those of the trains it will release, with its interval, spacing and the followers' own steps.
std::vector<CarForecast> ForecastTrain(const EnemyTrain& train, int steps, float dt);

// The hole along its path while it holds (or lets go, when !holdFirst) for `first` steps and then
// does the opposite. The first step moves as the hole moves now: a press made before a frame
// reaches the hole only after that frame's physics steps.
Track ForecastHole(const Player& player, bool holdFirst, int first, int steps, float dt);

}  // namespace hole_app
