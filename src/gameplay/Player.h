#pragma once
// Player: the hole. Every physics step it carries the hole along the level's player path, point by
// point, at a speed that eases between DefaultSpeed and BoostSpeed while the screen is held; it feeds
// the progress bar, pops its model when a pick-up is taken and keeps a short invincibility period.
//
// The hole writes its position directly; the physics engine never pushes it. It does not decide wins
// or fails: those come from what it swallows. Its `state` is the shared record of where the level
// stands (GameManager sets the movement states and the end of the level, the hole sets Win at the
// end of its path). The movement step allocates nothing.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
class Rigidbody;
}  // namespace hole

class MovePath;
class MovePathEditor;
class InvincibleBar;

class Player : public hole::Component {
public:
    enum class State : std::int32_t { Idle = 0, DefaultMoving = 1, HoldMoving = 2, Failed = 3, Win = 4 };

    // --- stored with the scene ---------------------------------------------------------------------
    // Read by the pick-up spawner; the hole itself does not use it.
    hole::Vector3 moveDirection;
    // The hole's visual, scaled to DefaultSize every moving step.
    hole::Ref<hole::SceneObject> holeVisual;
    float DefaultSpeed = 4.0f;
    float BoostSpeed = 8.0f;
    float TransitionInTime = 0.5f;
    float TransitionOutTime = 0.1f;
    float DefaultSize = 1.0f;
    float BoostSize = 1.0f;  // kept for the tuning panel; nothing reads it
    float NoInputSize = 0.0f, NoInputSpeed = 0.0f, NoInputInTime = 0.0f, NoInputOutTime = 0.0f;

private:
    float holdLerp = 0.0f;  // 0 = default speed, 1 = boost speed

public:
    float InvincibleTime = 3.0f;
    hole::Ref<InvincibleBar> invincibleBar;
    // The model that pops when a pick-up is taken.
    hole::Ref<hole::SceneObject> model;
    bool IsInvincible = false;

private:
    hole::RoutineHandle invincibleTimer = 0;

public:
    // The path the hole follows (set by InitLevel).
    hole::Ref<MovePathEditor> MovePath;
    // Index into MovePath's points of the point the hole travels to (test play writes it too).
    std::int32_t _currentIndex = 0;
    // The hole moves only while this is set.
    bool IsTesting = false;
    State state = State::Idle;
    // Reset to 0 by InitLevel, ResetCoutner and test play; nothing counts it up.
    std::int32_t _eatenBlocks = 0;
    // The floating "blocks eaten" text; nothing uses it.
    hole::Ref<hole::Component> BlocksEatenUp;

    // --- engine hooks ------------------------------------------------------------------------------
    void Start() override;
    // The movement step.
    void FixedUpdate() override;

    // --- level ---------------------------------------------------------------------------------------
    // Takes the template's player path and lays its arrows; with GameManager's IsBrannocLevels also
    // places the hole at the path's start and arms it.
    void InitLevel(::MovePath& CurrentLevel);

    // --- pick-ups --------------------------------------------------------------------------------------
    // Pops `model` to 1.1 times its size and back over 0.25 s.
    void AnimateCollect();
    // Starts or restarts the invincibility period and its bar.
    void SetInvincible();
    // The invincibility timer: waits InvincibleTime seconds, then clears IsInvincible.
    hole::Routine DelayInvincible();

    // --- blocks ------------------------------------------------------------------------------------
    // Called for every swallowed object that is not a danger object; does nothing.
    void OnBlockEaten() {}
    int GetEatenBlocks() const { return _eatenBlocks; }
    void ResetCoutner() { _eatenBlocks = 0; }

    // --- the movement as values: what one physics step does, for the hole and for forecasts -------
    // Where the hole is and the index of the point it travels to.
    struct Motion {
        hole::Vector3 position;
        std::int32_t index = 0;  // _currentIndex
    };
    // The easing of one step: towards boost while `state` is HoldMoving, back while DefaultMoving.
    static float Ease(float holdLerp, State state, float fixedStep, float transitionInTime,
                      float transitionOutTime);
    // The speed at an easing position.
    float SpeedAt(float lerp) const { return DefaultSpeed + (BoostSpeed - DefaultSpeed) * lerp; }
    // What one step did besides moving.
    struct Stride {
        bool arrived = false;     // the hole stands on a point now (no velocity)
        bool reachedEnd = false;  // that point is the path's last: the hole stays there, Win
    };
    // One movement step of length dt along `path` (at least one point) at `speed`: writes the new
    // position and index into `motion`.
    static Stride Step(const MovePathEditor& path, float speed, float dt, Motion& motion);
    // The hole's motion now and whether its physics step moves it at all.
    Motion MotionNow() const;
    bool Moves() const;

    // --- read-only views for tools and the autopilot ----------------------------------------------
    float HoldLerp() const { return holdLerp; }
    // The travelled fraction of the path (0 without a path of positive length).
    float PathProgress() const;
    bool HasBody() const;

    static void Reflect(hole::TypeBuilder<Player>& t);

private:
    hole::Ref<hole::Rigidbody> body;  // the rigid body on the hole's object (velocity only)
    hole::Quaternion _rotationSide;   // unused
};
