/*
 * Moves an object along a path one physics step at a time. FixedUpdate notifies the handlers,
 * takes a Motion snapshot, lets the static Step work out the new one and then writes it back to
 * the transform, _currentIndex and Side. Step touches no component state, so a forecast can run it
 * repeatedly on its own Motion. StartMoving and StopMoving switch the following on and off through
 * IsStopped.
 */
#include "paths/MoveByPath.h"

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "paths/MovePathEditor.h"
#include "paths/PointIndex.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

using hole::Vector3;

void MoveByPath::Awake() {
    // A path given through SetPath before creation is kept; the body is looked up either way.
    if (!_dontUpdatePath) _movePath = GetComponent<MovePathEditor>();
    _body = GetComponent<hole::Rigidbody>();
}

void MoveByPath::SetPath(MovePathEditor* movePath) {
    _dontUpdatePath = true;
    _movePath = movePath;
}

void MoveByPath::FixedUpdate() {
    // Comes before the IsStopped test so that a paused follower is still notified and a handler
    // can start it.
    if (NeedCallback) Callback.Invoke();
    if (IsStopped) return;
    MovePathEditor* path = _movePath.get();
    if (!path || path->Positions.empty()) return;  // nothing to follow

    Motion motion = MotionNow();
    const Stride stride = Step(*path, Speed, hole::Time::deltaTime(), motion);
    // Standing on the point to face gives no direction: the look-at keeps the rotation and the step
    // moves by the zero vector, so the follower neither turns nor drifts.
    transform().LookAt(stride.lookAt);
    // The turn precedes the move: on arrival the new position is the look-at point itself, which
    // would leave no direction to face.
    transform().SetPosition(motion.position);
    _currentIndex = motion.index;
    Side = motion.side;
    if (!stride.arrived) return;
    if (hole::Rigidbody* body = _body.get()) body->SetVelocity(Vector3::Zero());
    if (stride.reachedEnd && !path->IsLooped && _deathOnComplite) hole::Destroy(&gameObject());
}

MoveByPath::Motion MoveByPath::MotionNow() const {
    return Motion{transform().position(), _currentIndex, Side};
}

bool MoveByPath::Moves() const {
    const MovePathEditor* path = _movePath.get();
    return !IsStopped && path && !path->Positions.empty();
}

MoveByPath::Stride MoveByPath::Step(const MovePathEditor& path, float speed, float dt, Motion& motion) {
    Stride stride;
    const int count = static_cast<int>(path.Positions.size());
    if (count == 0) return stride;
    // An index outside the list is pulled to the nearest segment: with 3 points, -1 becomes 0 and
    // 7 becomes 2.
    if (motion.index < 0 || motion.index >= count) motion.index = motion.index < 0 ? 0 : count - 1;

    const float reach = speed * dt;
    const Vector3 prev = motion.index - 1 < 0
                             ? path.GetStartPosition()
                             : path.Positions[static_cast<std::size_t>(motion.index - 1)].EndPoint;
    const MovePathEditor::MovePoint& cur = path.Positions[static_cast<std::size_t>(motion.index)];
    const Vector3 pos = motion.position;
    const Vector3 next = cur.GetNextPoint(pos, prev, motion.side);
    // On a straight segment `next` and `target` coincide. On a curve `next` is a point slightly
    // further along, while arrival is judged by the straight distance to the segment's end.
    const Vector3 target = motion.side ? cur.EndPoint : prev;
    const float remaining = Vector3::Distance(pos, target);
    stride.lookAt = next;

    // At speed 5 and dt 0.02 the reach is 0.1: with 0.1 remaining the follower makes a full
    // stride, with 0.08 it arrives and the leftover 0.02 is dropped.
    if (!(remaining < reach)) {
        motion.position = pos + (next - pos).Normalized() * speed * dt;
        return stride;
    }
    stride.arrived = true;
    motion.position = next;
    if (!paths::StepPointIndex(motion.index, motion.side, count)) return stride;
    // Side false heads for the segment's start. With 3 points the index becomes 2 and the follower
    // turns back towards the second point; looped, it becomes 0 and the target is the path's start
    // position.
    motion.side = false;
    stride.reachedEnd = true;
    motion.index = path.IsLooped ? 0 : count - 1;
    return stride;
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
        // The hole's position is read once, so the object sinks to where the hole stood at this
        // call even if the hole moves on.
        const Vector3 at = hole->transform().position();
        hole::Tween::MoveX(gameObject(), at.x, 0.6f).SetSnapping(false);
        hole::Tween::MoveZ(gameObject(), at.z, 0.6f).SetSnapping(false);
        hole::Tween::MoveY(gameObject(), at.y - 5.0f, 1.5f).SetSnapping(false);
    }
    // Set even without a player; it keeps FixedUpdate from writing path positions over the tweens.
    IsStopped = true;
}

void MoveByPath::Reflect(hole::TypeBuilder<MoveByPath>& t) {
    t.Field("_currentIndex", &MoveByPath::_currentIndex)
        .Field("Side", &MoveByPath::Side)
        .Field("Speed", &MoveByPath::Speed)
        .Field("IsStopped", &MoveByPath::IsStopped)
        .Field("NeedCallback", &MoveByPath::NeedCallback);
}
