/*
 * Moves an obstacle by giving its body a velocity in the physics step. FixedUpdate packs the live
 * state into a Motion, lets the static Step choose between a velocity and an arrival, then writes
 * index and side back and applies the result, so Step itself touches no object and can serve
 * forecasts too. Start comes first: it fetches the body and hooks StopMoving onto the items this
 * one depends on. StartMoving and StopMoving switch isStopped, which gates the travel.
 */
#include "paths/MovingItem.h"

#include <algorithm>
#include <limits>

#include "debug/DebugField.h"
#include "debug/DebugPanel.h"
#include "paths/PointIndex.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

using hole::Vector3;

void MovingItem::Start() {
    body = GetComponent<hole::Rigidbody>();
    // With DontUpdateSpeed set the stored Speed survives; otherwise the debug panel's value
    // replaces it, provided both panel and field exist.
    if (!DontUpdateSpeed) {
        if (DebugPanel* panel = DebugPanel::Instance.get()) {
            if (DebugField* field = panel->EnemySpeed.get()) Speed = field->GetValue();
        }
    }
    // The stored Side is overwritten here, while CurrentMoveIndex keeps its stored value.
    Side = true;
    for (const hole::Ref<MovingItem>& other : dependsOn) {
        if (MovingItem* item = other.get()) item->onStopped.Add(this, &MovingItem::StopMoving);
    }
    // Both markers must be set for any repositioning; StartPoint alone has no effect.
    if (PointA && PointB) {
        if (StartPoint) {
            transform().SetPosition(StartPoint->transform().position());
            return;
        }
        // Above 0.5 picks PointA; exactly 0.5 or less picks PointB.
        const float r = hole::Random::Value();
        transform().SetPosition(r > 0.5f ? PointA->transform().position() : PointB->transform().position());
    }
    if (hole::Rigidbody* rb = body.get()) rb->SetUseGravity(true);
}

void MovingItem::FixedUpdate() {
    hole::LineRenderer* line = GetComponent<hole::LineRenderer>();
    if (TotalStatic) {
        if (line && line->enabled()) line->SetEnabled(false);
        return;
    }
    // Drawn before the isStopped check, so a waiting item shows its path as well.
    if (DrawLine && line) {
        line->SetPositionCount(static_cast<int>(MovePath.size()));
        for (std::size_t i = 0; i < MovePath.size(); ++i)
            line->SetPosition(static_cast<int>(i), MovePath[i] + Vector3(0.0f, -0.85f, 0.0f));
    }
    if (isStopped) return;
    if (MovePath.empty()) return;  // nothing to travel to

    Motion motion = MotionNow();
    const Stride stride = Step(MovePath, Speed, DontUpdateSpeed, hole::Time::fixedDeltaTime(), motion);
    CurrentMoveIndex = motion.index;
    Side = motion.side;
    if (!stride.arrived) {
        if (hole::Rigidbody* rb = body.get()) rb->SetVelocity(stride.velocity);
        return;
    }
    // Placing the item exactly on the point and clearing the velocity keeps the body from carrying
    // on past it before the next step picks a new heading.
    transform().SetPosition(motion.position);
    if (hole::Rigidbody* rb = body.get()) rb->SetVelocity(Vector3::Zero());
    if (stride.reachedEnd && DeathOnComlitePath) hole::Destroy(&gameObject());
}

MovingItem::Motion MovingItem::MotionNow() const {
    return Motion{transform().position(), CurrentMoveIndex, Side};
}

MovingItem::Stride MovingItem::Step(const std::vector<Vector3>& points, float speed, bool wideArrival,
                                    float dt, Motion& motion) {
    Stride stride;
    const int count = static_cast<int>(points.size());
    if (count == 0) return stride;
    // The index may come in out of range: it is stored with the scene, and StartMoving leaves -1
    // for an empty path.
    motion.index = std::clamp(motion.index, 0, count - 1);
    // The distance covered in one step. At speed 5 and dt 0.02 it is 0.1: a point 0.08 away counts
    // as reached, one 0.12 away only with wideArrival. Without this test the body would overshoot
    // and swing around the point.
    const float reach = speed * dt;
    const Vector3 target = points[static_cast<std::size_t>(motion.index)];
    const Vector3 offset = target - motion.position;
    const float dist = offset.Magnitude();
    if (!(dist < reach || (wideArrival && dist < 0.15f))) {
        stride.velocity = offset.Normalized() * speed;
        return stride;
    }
    stride.arrived = true;
    motion.position = target;
    // Index and side are advanced in place; a true result is taken as the end of the path.
    if (!paths::StepPointIndex(motion.index, motion.side, count)) return stride;
    // Turns the item round at the last point: with 4 points it leaves with index 3 and side false,
    // so it still aims at the last point in the next step and heads down from there.
    motion.side = false;
    motion.index = count - 1;
    stride.reachedEnd = true;
    return stride;
}

void MovingItem::StartMoving() {
    // An item already under way keeps its target, so repeated triggers do no harm to its course.
    if (!isStopped) return;
    isStopped = false;
    if (hole::Rigidbody* rb = body.get()) {
        if (!rb->isKinematic()) rb->SetIsKinematic(true);
    }
    const int count = static_cast<int>(MovePath.size());
    int candidate = 0;
    float best = std::numeric_limits<float>::max();
    const Vector3 position = transform().position();
    for (int k = 0; k < count; ++k) {
        const float d = Vector3::Distance(position, MovePath[static_cast<std::size_t>(k)]);
        // The strict comparison keeps the lower index when two points are equally near.
        if (d < best) {
            best = d;
            candidate = Side ? k + 1 : k - 1;
        }
    }
    // The neighbour of an end point can lie outside the list: with 4 points, nearest 3 and Side
    // true, the candidate is 4 and becomes 3.
    if (candidate < 0)
        candidate = 0;
    else if (candidate > count - 1)
        candidate = count - 1;
    CurrentMoveIndex = candidate;
}

void MovingItem::StopMoving() {
    if (!isStoppable) return;
    if (hole::Rigidbody* rb = body.get()) {
        rb->SetUseGravity(true);
        rb->SetIsKinematic(false);
    }
    isStopped = true;
    // Dependants are told once: the list is spent as soon as the telling starts. Two items that
    // depend on each other come back here through their own listeners and must find nobody left
    // to tell, or they would stop each other without end.
    if (notifyingStopped_) return;
    // Set before Invoke, because a listener may call StopMoving on this item again while the list
    // is being walked.
    notifyingStopped_ = true;
    onStopped.Invoke();
    onStopped.RemoveAll();
    notifyingStopped_ = false;
}

void MovingItem::ForceToHole(Vector3 holePos) {
    // Looks the body up afresh instead of using the member, which MovingRound's own Start does not
    // fill. A hole 1 unit away along x gives a force of (12, -22, 0).
    if (hole::Rigidbody* rb = GetComponent<hole::Rigidbody>()) {
        rb->AddForce((holePos - transform().position()) * 12.0f + Vector3(0.0f, -22.0f, 0.0f),
                     hole::ForceMode::Force);
    }
}

void MovingItem::FixPath() {
    // Not repeatable: a second run shifts the points by another 200.
    for (Vector3& point : MovePath) point.x += 200.0f;
}

// Run-time state stays out of this list: onStopped, body and notifyingStopped_ are built up anew
// while the game runs.
void MovingItem::Reflect(hole::TypeBuilder<MovingItem>& t) {
    t.Field("PointA", &MovingItem::PointA)
        .Field("PointB", &MovingItem::PointB)
        .Field("StartPoint", &MovingItem::StartPoint)
        .Field("dependsOn", &MovingItem::dependsOn)
        .Field("isStopped", &MovingItem::isStopped)
        .Field("isStoppable", &MovingItem::isStoppable)
        .Field("isLooped", &MovingItem::isLooped)
        .Field("Speed", &MovingItem::Speed)
        .Field("MovePath", &MovingItem::MovePath)
        .Field("CurrentMoveIndex", &MovingItem::CurrentMoveIndex)
        .Field("Side", &MovingItem::Side)
        .Field("DrawLine", &MovingItem::DrawLine)
        .Field("DeathOnComlitePath", &MovingItem::DeathOnComlitePath)
        .Field("TotalStatic", &MovingItem::TotalStatic)
        .Field("DontUpdateSpeed", &MovingItem::DontUpdateSpeed)
        .Method("StartMoving", &MovingItem::StartMoving)
        .Method("StopMoving", &MovingItem::StopMoving)
        .Method("FixPath", &MovingItem::FixPath);
}
