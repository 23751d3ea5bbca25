#include "paths/MoveByPath.h"

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

using hole::Vector3;

void MoveByPath::Awake() {
    if (!_dontUpdatePath) _movePath = GetComponent<MovePathEditor>();
    _body = GetComponent<hole::Rigidbody>();
}

void MoveByPath::SetPath(MovePathEditor* movePath) {
    _dontUpdatePath = true;
    _movePath = movePath;
}

void MoveByPath::FixedUpdate() {
    if (NeedCallback) Callback.Invoke();
    if (IsStopped) return;
    MovePathEditor* path = _movePath.get();
    if (!path || path->Positions.empty()) return;  // nothing to follow
    const int count = static_cast<int>(path->Positions.size());
    if (_currentIndex < 0 || _currentIndex >= count) _currentIndex = _currentIndex < 0 ? 0 : count - 1;

    const float dt = hole::Time::deltaTime();
    const float reach = Speed * dt;
    const Vector3 prev = _currentIndex - 1 < 0
                             ? path->GetStartPosition()
                             : path->Positions[static_cast<std::size_t>(_currentIndex - 1)].EndPoint;
    const MovePathEditor::MovePoint& cur = path->Positions[static_cast<std::size_t>(_currentIndex)];
    const Vector3 pos = transform().position();
    const Vector3 next = cur.GetNextPoint(pos, prev, Side);
    const Vector3 target = Side ? cur.EndPoint : prev;
    const float remaining = Vector3::Distance(pos, target);
    // Standing on `next` gives no direction: the look-at keeps the rotation and the step below moves
    // by the zero vector, so the follower neither turns nor drifts.
    transform().LookAt(next);

    if (remaining < reach) {
        transform().SetPosition(next);
        if (hole::Rigidbody* body = _body.get()) body->SetVelocity(Vector3::Zero());
        _currentIndex += Side ? 1 : -1;
        if (_currentIndex < 0) {
            _currentIndex = 0;
            Side = true;
        }
        if (_currentIndex < count) return;
        Side = false;
        if (path->IsLooped) {
            _currentIndex = 0;
        } else {
            _currentIndex = count - 1;
            if (_deathOnComplite) hole::Destroy(&gameObject());
        }
        return;
    }
    transform().SetPosition(pos + (next - pos).Normalized() * Speed * dt);
}

void MoveByPath::StartMoving() {
    if (hole::Rigidbody* body = _body.get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    IsStopped = false;
}

void MoveByPath::StopMoving() {
    if (hole::Rigidbody* body = _body.get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(true);
    }
    GameManager* manager = GameManager::Instance.get();
    if (Player* hole = manager ? manager->player.get() : nullptr) {
        const Vector3 at = hole->transform().position();
        hole::Tween::MoveX(gameObject(), at.x, 0.6f).SetSnapping(false);
        hole::Tween::MoveZ(gameObject(), at.z, 0.6f).SetSnapping(false);
        hole::Tween::MoveY(gameObject(), at.y - 5.0f, 1.5f).SetSnapping(false);
    }
    IsStopped = true;
}

void MoveByPath::Reflect(hole::TypeBuilder<MoveByPath>& t) {
    t.Field("_currentIndex", &MoveByPath::_currentIndex)
        .Field("Side", &MoveByPath::Side)
        .Field("Speed", &MoveByPath::Speed)
        .Field("IsStopped", &MoveByPath::IsStopped)
        .Field("NeedCallback", &MoveByPath::NeedCallback);
}
