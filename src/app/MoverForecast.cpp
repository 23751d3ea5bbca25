#include "app/MoverForecast.h"

#include "gameplay/Player.h"
#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/MovePathEditor.h"
#include "paths/MovingItem.h"
#include "paths/MovingRound.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace hole_app {

using hole::Vector3;

Track ForecastItem(const MovingItem& item, int steps, float dt) {
    Track track;
    track.reserve(static_cast<std::size_t>(steps));
    MovingItem::Motion motion = item.MotionNow();
    bool moves = item.Moves();
    bool gone = false;
    for (int step = 0; step < steps; ++step) {
        track.push_back(gone ? kOutOfReach : motion.position);
        if (!moves) continue;
        const MovingItem::Stride stride =
            MovingItem::Step(item.MovePath, item.Speed, item.DontUpdateSpeed, dt, motion);
        // Between points the physics moves the body by the velocity the step gave.
        if (!stride.arrived) motion.position = motion.position + stride.velocity * dt;
        if (stride.reachedEnd && item.DeathOnComlitePath) {
            moves = false;
            gone = true;
        }
    }
    return track;
}

Track ForecastRound(const MovingRound& round, int steps, float /*dt*/) {
    Track track;
    track.reserve(static_cast<std::size_t>(steps));
    Vector3 position = round.transform().position();
    for (int step = 0; step < steps; ++step) {
        track.push_back(position);
        // The orbit turns a fixed angle per step, whatever the step's length.
        if (round.Orbits()) position = MovingRound::Step(position, round.Pivvot, round.Speed).position;
    }
    return track;
}

Track ForecastFollower(const MoveByPath& follower, int steps, float dt) {
    Track track;
    track.reserve(static_cast<std::size_t>(steps));
    MoveByPath::Motion motion = follower.MotionNow();
    const MovePathEditor* path = follower.Path();
    bool moves = follower.Moves();
    bool gone = false;
    for (int step = 0; step < steps; ++step) {
        track.push_back(gone ? kOutOfReach : motion.position);
        if (!moves) continue;
        const MoveByPath::Stride stride = MoveByPath::Step(*path, follower.Speed, dt, motion);
        if (stride.reachedEnd && !path->IsLooped && follower.DiesAtPathEnd()) {
            moves = false;
            gone = true;
        }
    }
    return track;
}

namespace {

// One car in the train's forecast.
struct CarState {
    enum class Kind { Waiting, Moving, Gone, Still };
    Kind kind = Kind::Moving;
    MoveByPath::Motion motion;
    float speed = 0.0f;
    int ahead = -1;                        // the car it waits for (an index into the cars), -1: none left
    const MoveByPath* follower = nullptr;  // the car's follower when it is out now
    const MoveByPath* aheadFollower = nullptr;
    int forecast = -1;      // its entry in the result, -1: not forecast (a car that is not on the track)
    bool justMade = false;  // made in this step: it starts in the next one
};

}  // namespace

std::vector<CarForecast> ForecastTrain(const EnemyTrain& train, int steps, float dt) {
    std::vector<CarForecast> result;
    const MovePathEditor* track = train.MovePath.get();
    const MoveByPath* model = train.SphereObject.get();
    if (!track || track->Positions.empty()) return result;
    const Vector3 spawner = train.transform().position();
    const float spacing = EnemyTrain::Spacing(train.TrackOffset());
    const bool dies = !track->IsLooped;

    std::vector<CarState> cars;
    // The cars out now, in the order they were made (which is the order their steps run in).
    for (const hole::Transform* child : train.transform().children()) {
        const hole::SceneObject& object = child->gameObject();
        const MoveByPath* follower = object.GetComponent<MoveByPath>();
        if (!object.activeInHierarchy() || object.IsDestroyed() || !follower) continue;
        CarState car;
        car.follower = follower;
        car.motion = follower->MotionNow();
        car.speed = follower->Speed;
        if (const EnemyTrain::CarStart* start = train.WaitingStart(*follower)) {
            car.kind = CarState::Kind::Waiting;
            car.aheadFollower = start->carAhead.get();
        } else if (!follower->Moves()) {
            // Paused or sinking into the hole: off the track, but a car behind may wait for it.
            car.kind = CarState::Kind::Still;
        }
        if (car.kind != CarState::Kind::Still) {
            car.forecast = static_cast<int>(result.size());
            result.push_back(CarForecast{follower, {}});
        }
        cars.push_back(car);
    }
    for (CarState& car : cars) {
        if (!car.aheadFollower) continue;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            if (cars[i].follower == car.aheadFollower) car.ahead = static_cast<int>(i);
        }
    }

    float timer = train._trainMaxTimer;
    for (int step = 0; step < steps; ++step) {
        for (const CarState& car : cars) {
            if (car.forecast < 0) continue;
            const bool shown = car.kind == CarState::Kind::Moving;
            result[static_cast<std::size_t>(car.forecast)].track.push_back(shown ? car.motion.position
                                                                                 : kOutOfReach);
        }
        // The spawner's step comes first: a train it releases starts in the following step.
        for (CarState& car : cars) car.justMade = false;
        if (train.IsPlaying && EnemyTrain::Tick(timer, train.TrainTrashHold, dt) && model &&
            train.TrainSize >= 1) {
            for (int c = 0; c < train.TrainSize; ++c) {
                CarState car;
                car.kind = c == 0 ? CarState::Kind::Moving : CarState::Kind::Waiting;
                car.motion = MoveByPath::Motion{track->GetStartPosition(), model->_currentIndex, model->Side};
                car.speed = train.Speed;
                car.ahead = c == 0 ? -1 : static_cast<int>(cars.size()) - 1;
                car.justMade = true;
                car.forecast = static_cast<int>(result.size());
                // Out of reach in the steps before it was made.
                result.push_back(
                    CarForecast{nullptr, Track(static_cast<std::size_t>(step + 1), kOutOfReach)});
                cars.push_back(car);
            }
        }
        for (std::size_t i = 0; i < cars.size(); ++i) {
            CarState& car = cars[i];
            if (car.justMade) continue;
            if (car.kind == CarState::Kind::Waiting) {
                const CarState* ahead = car.ahead >= 0 ? &cars[static_cast<std::size_t>(car.ahead)] : nullptr;
                // With the car ahead gone nothing is left to keep the distance to.
                if (!ahead || ahead->kind == CarState::Kind::Gone ||
                    EnemyTrain::AheadIsClear(ahead->motion.position, spawner, spacing))
                    car.kind = CarState::Kind::Moving;
            }
            if (car.kind != CarState::Kind::Moving) continue;
            const MoveByPath::Stride stride = MoveByPath::Step(*track, car.speed, dt, car.motion);
            if (stride.reachedEnd && dies) car.kind = CarState::Kind::Gone;
        }
    }
    return result;
}

Track ForecastHole(const Player& player, bool holdFirst, int first, int steps, float dt) {
    Track track;
    track.reserve(static_cast<std::size_t>(steps));
    const MovePathEditor* path = player.MovePath.get();
    Player::Motion motion = player.MotionNow();
    float lerp = player.HoldLerp();
    bool moves = player.Moves();
    for (int step = 0; step < steps; ++step) {
        track.push_back(motion.position);
        if (!moves) continue;
        // A press or release is taken by the widgets' frame update, after the physics steps of the
        // frame it is made in: the next step still moves as the hole moves now.
        const bool planned = step < first ? holdFirst : !holdFirst;
        const bool hold = step == 0 ? player.state == Player::State::HoldMoving : planned;
        lerp = Player::Ease(lerp, hold ? Player::State::HoldMoving : Player::State::DefaultMoving, dt,
                            player.TransitionInTime, player.TransitionOutTime);
        if (Player::Step(*path, player.SpeedAt(lerp), dt, motion).reachedEnd) moves = false;
    }
    return track;
}

}  // namespace hole_app
