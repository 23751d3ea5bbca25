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
    if (!(total > 0.0f)) return 0.0f;
    const int index = std::clamp(_currentIndex, 0, static_cast<int>(path->Positions.size()) - 1);
    return path->GetDistanceFromPoint(index, transform().position()) / total;
}

void Player::FixedUpdate() {
    if (state == State::Idle || state == State::Failed || state == State::Win) return;
    if (!IsTesting) return;
    MovePathEditor* path = MovePath.get();
    if (!path || path->Positions.empty()) return;
    const int count = static_cast<int>(path->Positions.size());
    // Test play or scene data may leave the index anywhere; read only inside the list.
    _currentIndex = std::clamp(_currentIndex, 0, count - 1);

    const float fixedStep = hole::Time::fixedDeltaTime();
    if (state == State::DefaultMoving && holdLerp != 0.0f) holdLerp -= fixedStep / TransitionOutTime;
    if (state == State::HoldMoving) holdLerp += fixedStep / TransitionInTime;
    holdLerp = std::clamp(holdLerp, 0.0f, 1.0f);

    const float speed = DefaultSpeed + (BoostSpeed - DefaultSpeed) * holdLerp;
    if (hole::SceneObject* visual = holeVisual.get())
        visual->transform().SetLocalScale(Vector3::One() * DefaultSize);

    const Vector3 prev = _currentIndex - 1 < 0
                             ? path->GetStartPosition()
                             : path->Positions[static_cast<std::size_t>(_currentIndex - 1)].EndPoint;
    const Vector3 pos = transform().position();
    const MovePathEditor::MovePoint& point = path->Positions[static_cast<std::size_t>(_currentIndex)];
    const Vector3 next = point.GetNextPoint(pos, prev, true);
    const float remaining = Vector3::Distance(pos, point.EndPoint);

    if (UI* ui = UI::Instance.get()) {
        if (UIProgression* progression = ui->Progression.get()) {
            const float total = path->GetPathDistance();
            // A path of no length has no fraction to show.
            if (total > 0.0f)
                progression->UpdateFillAmount(path->GetDistanceFromPoint(_currentIndex, pos) / total);
        }
    }

    const float dt = hole::Time::deltaTime();
    if (remaining < speed * dt) {
        transform().SetPosition(next);
        if (hole::Rigidbody* rb = body.get()) rb->SetVelocity(Vector3::Zero());
        _currentIndex = std::max(_currentIndex + 1, 0);
        if (_currentIndex >= count) {
            state = State::Win;
            _currentIndex = count - 1;
        }
    } else {
        transform().SetPosition(pos + (next - pos).Normalized() * speed * dt);
    }
}

void Player::AnimateCollect() {
    hole::SceneObject* target = model.get();
    if (!target) return;
    hole::Tween::Kill(*target);
    target->transform().SetLocalScale(Vector3::One() * 1.1f);
    hole::Tween::Scale(*target, 1.0f, 0.25f);
}

void Player::SetInvincible() {
    if (invincibleTimer != 0) StopRoutine(invincibleTimer);
    if (InvincibleBar* bar = invincibleBar.get()) bar->ShowBar(InvincibleTime);
    IsInvincible = true;
    invincibleTimer = StartRoutine(DelayInvincible());
}

hole::Routine Player::DelayInvincible() {
    const float wait = InvincibleTime;
    co_await hole::WaitForSeconds{wait};
    IsInvincible = false;
}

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
