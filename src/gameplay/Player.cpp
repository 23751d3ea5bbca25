/*
 * Moves the hole along a list of path points and keeps its pick-up effects. InitLevel supplies the
 * path, and FixedUpdate then eases the speed, reports progress, and lets Step compute the new
 * position and index. Moves gates all of this through the state, the testing flag and the path.
 * The calculation in Ease and Step is static and works on passed values, so it can run without
 * touching the hole. Invincibility runs beside the movement on its own routine.
 */
#include "gameplay/Player.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/InvincibleBar.h"
#include "gameplay/UI.h"
#include "gameplay/UIProgression.h"
#include "paths/DrawPlayerMovePath.h"
#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

using hole::Vector3;

void Player::Start() {
    body = GetComponent<hole::Rigidbody>();
    // A hole built from a template cannot name the scene's bar in its data: take the scene's one.
    if (!invincibleBar) invincibleBar = hole::Engine::Get().FindObjectOfType<InvincibleBar>(true);
}

bool Player::HasBody() const {
    return static_cast<bool>(body);
}

void Player::InitLevel(::MovePath& CurrentLevel) {
    MovePath = CurrentLevel.PlayerPath;
    if (auto* arrows = GetComponent<DrawPlayerMovePath>()) arrows->OnStart();
    GameManager* manager = GameManager::Instance.get();
    // Without this flag the level's path is still taken, but position, index and counters stay as
    // they were and the hole is not armed here.
    if (!manager || !manager->IsBrannocLevels) return;
    _currentIndex = 0;
    _eatenBlocks = 0;
    IsTesting = true;
    if (MovePathEditor* path = MovePath.get()) transform().SetPosition(path->transform().position());
}

float Player::PathProgress() const {
    const MovePathEditor* path = MovePath.get();
    if (!path || path->Positions.empty()) return 0.0f;
    const float total = path->GetPathDistance();
    // Guards the division below, and the negated form also rejects a total that is not a number.
    if (!(total > 0.0f)) return 0.0f;
    const int index = std::clamp(_currentIndex, 0, static_cast<int>(path->Positions.size()) - 1);
    return path->GetDistanceFromPoint(index, transform().position()) / total;
}

// A true result also guarantees a path with at least one point, which FixedUpdate relies on when
// it uses the path unchecked.
bool Player::Moves() const {
    if (state == State::Idle || state == State::Failed || state == State::Win) return false;
    const MovePathEditor* path = MovePath.get();
    return IsTesting && path && !path->Positions.empty();
}

Player::Motion Player::MotionNow() const {
    return Motion{transform().position(), _currentIndex};
}

// With a step of 0.02 s and the default times, holding adds 0.04 per step, so full boost takes
// about 25 steps, while letting go removes 0.2 per step and takes about 5. The clamp absorbs
// overshoot, such as 0.1 - 0.2 becoming 0. Other states leave the value unchanged apart from the
// clamp.
float Player::Ease(float holdLerp, State state, float fixedStep, float transitionInTime,
                   float transitionOutTime) {
    if (state == State::DefaultMoving && holdLerp != 0.0f) holdLerp -= fixedStep / transitionOutTime;
    if (state == State::HoldMoving) holdLerp += fixedStep / transitionInTime;
    return std::clamp(holdLerp, 0.0f, 1.0f);
}

Player::Stride Player::Step(const MovePathEditor& path, float speed, float dt, Motion& motion) {
    Stride stride;
    const int count = static_cast<int>(path.Positions.size());
    if (count == 0) return stride;
    motion.index = std::clamp(motion.index, 0, count - 1);
    // The segment being travelled starts at the previous point's end, or at the path's start for
    // the first point.
    const Vector3 prev = motion.index - 1 < 0
                             ? path.GetStartPosition()
                             : path.Positions[static_cast<std::size_t>(motion.index - 1)].EndPoint;
    const Vector3 pos = motion.position;
    const MovePathEditor::MovePoint& point = path.Positions[static_cast<std::size_t>(motion.index)];
    const Vector3 next = point.GetNextPoint(pos, prev, true);
    const float remaining = Vector3::Distance(pos, point.EndPoint);
    // At speed 4 and dt 0.02 the stride is 0.08. With 0.05 remaining the hole arrives, and the
    // leftover 0.03 is not spent on the next segment; with exactly 0.08 remaining it takes an
    // ordinary step.
    if (!(remaining < speed * dt)) {
        motion.position = pos + (next - pos).Normalized() * speed * dt;
        return stride;
    }
    stride.arrived = true;
    motion.position = next;
    motion.index = std::max(motion.index + 1, 0);
    if (motion.index < count) return stride;
    stride.reachedEnd = true;
    // Keeps the index readable after the end: with 5 points, arriving at index 4 gives 5, which is
    // set back to 4.
    motion.index = count - 1;
    return stride;
}

void Player::FixedUpdate() {
    if (!Moves()) return;
    MovePathEditor* path = MovePath.get();
    // Test play or scene data may leave the index anywhere; read only inside the list.
    _currentIndex = std::clamp(_currentIndex, 0, static_cast<int>(path->Positions.size()) - 1);

    holdLerp = Ease(holdLerp, state, hole::Time::fixedDeltaTime(), TransitionInTime, TransitionOutTime);
    const float speed = SpeedAt(holdLerp);
    if (hole::SceneObject* visual = holeVisual.get())
        visual->transform().SetLocalScale(Vector3::One() * DefaultSize);

    // The fraction travelled before this step's move.
    if (UI* ui = UI::Instance.get()) {
        if (UIProgression* progression = ui->Progression.get()) {
            const float total = path->GetPathDistance();
            // A path of no length has no fraction to show.
            if (total > 0.0f)
                progression->UpdateFillAmount(
                    path->GetDistanceFromPoint(_currentIndex, transform().position()) / total);
        }
    }

    // Step changes only this copy; the hole itself moves when the result is written back below.
    Motion motion = MotionNow();
    const Stride stride = Step(*path, speed, hole::Time::deltaTime(), motion);
    transform().SetPosition(motion.position);
    _currentIndex = motion.index;
    if (!stride.arrived) return;
    // The position is set directly, so velocity left in the body could carry the hole off the
    // point it has just reached.
    if (hole::Rigidbody* rb = body.get()) rb->SetVelocity(Vector3::Zero());
    // Win makes Moves return false, so movement stops from the next step on.
    if (stride.reachedEnd) state = State::Win;
}

void Player::AnimateCollect() {
    hole::SceneObject* target = model.get();
    if (!target) return;
    // A pick-up taken during the previous pop restarts it from 1.1 instead of running two scale
    // tweens at once.
    hole::Tween::Kill(*target);
    target->transform().SetLocalScale(Vector3::One() * 1.1f);
    hole::Tween::Scale(*target, 1.0f, 0.25f);
}

void Player::SetInvincible() {
    // Otherwise the older timer would end the new period early: with 3 s periods begun at 0 s and
    // 2 s, the flag would clear at 3 s instead of 5 s.
    if (invincibleTimer != 0) StopRoutine(invincibleTimer);
    if (InvincibleBar* bar = invincibleBar.get()) bar->ShowBar(InvincibleTime);
    IsInvincible = true;
    invincibleTimer = StartRoutine(DelayInvincible());
}

hole::Routine Player::DelayInvincible() {
    // Read once when the routine runs, so changing InvincibleTime later does not alter a wait in
    // progress.
    const float wait = InvincibleTime;
    co_await hole::WaitForSeconds{wait};
    IsInvincible = false;
}

// The index, testing flag and state are listed, so stored data can start the hole partway along a
// path. The easing value, the invincibility flag and the path reference are not listed here.
void Player::Reflect(hole::TypeBuilder<Player>& t) {
    t.Field("moveDirection", &Player::moveDirection)
        .Field("holeVisual", &Player::holeVisual)
        .Field("DefaultSpeed", &Player::DefaultSpeed)
        .Field("BoostSpeed", &Player::BoostSpeed)
        .Field("TransitionInTime", &Player::TransitionInTime)
        .Field("TransitionOutTime", &Player::TransitionOutTime)
        .Field("DefaultSize", &Player::DefaultSize)
        .Field("BoostSize", &Player::BoostSize)
        .Field("NoInputSize", &Player::NoInputSize)
        .Field("NoInputSpeed", &Player::NoInputSpeed)
        .Field("NoInputInTime", &Player::NoInputInTime)
        .Field("NoInputOutTime", &Player::NoInputOutTime)
        .Field("InvincibleTime", &Player::InvincibleTime)
        .Field("invincibleBar", &Player::invincibleBar)
        .Field("model", &Player::model)
        .Field("_currentIndex", &Player::_currentIndex)
        .Field("IsTesting", &Player::IsTesting)
        .Field("state", &Player::state)
        .Field("BlocksEatenUp", &Player::BlocksEatenUp);
}
