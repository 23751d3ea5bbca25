/*
 * Turns an interval timer into trains of cars on one track. FixedUpdate counts through Tick, and
 * SpawnTrain then makes the cars back to back with CreateCar, which hands them over paused and
 * hidden. The first car is started directly. Each later one gets a CarStart record whose Check
 * runs from the car's own Callback until Release sets it off. That handler holds the record's only
 * lasting shared pointer; starts_ merely observes it, so an expired entry means the handler is
 * gone.
 */
#include "paths/EnemyTrain.h"

#include <cmath>

#include "debug/DebugField.h"
#include "debug/DebugPanel.h"
#include "paths/DrawMovePath.h"
#include "paths/MoveByPath.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"

using hole::Vector3;

namespace {

// Cars leave 1 / this (about 1.43) world units apart, measured from the spawner.
constexpr float kSpacingDivisor = 0.7f;

// The references are tested on every use because a waiting car can lose a child before it is
// shown.
void SetRenderers(const std::vector<hole::Ref<hole::MeshRenderer>>& renderers, bool enabled) {
    for (const hole::Ref<hole::MeshRenderer>& renderer : renderers) {
        if (hole::MeshRenderer* r = renderer.get()) r->SetEnabled(enabled);
    }
}

void SetMeshCollider(MoveByPath& car, bool enabled) {
    if (hole::MeshCollider* collider = car.GetComponent<hole::MeshCollider>()) collider->SetEnabled(enabled);
}

// A car counts as gone when its reference is empty, or when its component or its whole object is
// already marked destroyed.
bool IsGone(const hole::Ref<MoveByPath>& follower) {
    const MoveByPath* f = follower.get();
    return !f || f->IsDestroyed() || f->gameObject().IsDestroyed();
}

}  // namespace

// --- one following car --------------------------------------------------------------------------

float EnemyTrain::Spacing(Vector3 offset) {
    const float length = offset.Magnitude();
    // A track whose first point lies on the spawner gives no direction; the spacing is the same
    // 1/0.7 that any real direction gives.
    if (!(length > 0.0f)) return 1.0f / kSpacingDivisor;
    // Dividing by the length leaves a unit vector, so distance does not matter: offset (3, 0, 4)
    // has length 5, becomes (0.6, 0, 0.8), and the result is 1 / 0.7, about 1.43.
    return (offset / length).Magnitude() / kSpacingDivisor;
}

bool EnemyTrain::AheadIsClear(Vector3 carAhead, Vector3 spawner, float spacing) {
    return Vector3::Distance(carAhead, spawner) > spacing;
}

// The comparison is strict and the overshoot is dropped, so the real period is a whole number of
// steps. With interval 1 and dt 0.3 the timer reads 0.3, 0.6, 0.9, 1.2; the fourth step fires and
// the extra 0.2 is not carried over.
bool EnemyTrain::Tick(float& timer, float interval, float dt) {
    timer += dt;
    if (timer <= interval) return false;
    timer = 0.0f;
    return true;
}

void EnemyTrain::CarStart::Check() {
    if (IsGone(car)) return;
    const hole::SceneObject* from = spawner.get();
    // With the car ahead (or the spawner) gone nothing is left to keep the distance to.
    if (IsGone(carAhead) || !from) {
        Release();
        return;
    }
    // The distance is the straight line to the spawner, not the length travelled along the track.
    if (AheadIsClear(carAhead->transform().position(), from->transform().position(), Spacing())) Release();
}

// Clearing NeedCallback ends the per-step checks. The follower invokes its Callback before it
// tests IsStopped, so a car released here already moves in the same physics step.
void EnemyTrain::CarStart::Release() {
    MoveByPath* follower = car.get();
    if (!follower) return;
    SetMeshCollider(*follower, true);
    follower->StartMoving();
    follower->NeedCallback = false;
    SetRenderers(renderers, true);
}

// --- spawner ------------------------------------------------------------------------------------

void EnemyTrain::Start() {
    // The stored reference is overwritten even when this object has no path; SpawnTrain then makes
    // nothing.
    MovePath = GetComponent<MovePathEditor>();
    if (!DontUpdateValues) TakeTuningValues();
    // Must follow the tuning step, which may change the interval. With the timer level with the
    // interval, the next counted dt pushes it over.
    if (AutoStart) _trainMaxTimer = TrainTrashHold;
}

void EnemyTrain::TakeTuningValues() {
    const DebugPanel* panel = DebugPanel::Instance.get();
    if (!panel) return;
    if (const DebugField* field = panel->EnemyTrainSpeed.get()) Speed = field->GetValue();
    if (const DebugField* field = panel->EnemyTrainFreq.get()) TrainTrashHold = field->GetValue();
    // Rounds to the nearest whole car, halves away from zero: 2.5 gives 3.
    if (const DebugField* field = panel->EnemyTrainSize.get())
        TrainSize = static_cast<int>(std::lround(field->GetValue()));
}

void EnemyTrain::FixedUpdate() {
    // The timer stands still while trains are off and resumes from the same value.
    if (!IsPlaying) return;
    if (!Tick(_trainMaxTimer, TrainTrashHold, hole::Time::deltaTime())) return;
    SpawnTrain();
}

// The returned record is borrowed: it lives only as long as the car's handler, so use it at once
// and do not keep it.
const EnemyTrain::CarStart* EnemyTrain::WaitingStart(const MoveByPath& car) const {
    if (!car.NeedCallback) return nullptr;
    for (const std::weak_ptr<CarStart>& entry : starts_) {
        if (std::shared_ptr<CarStart> start = entry.lock(); start && start->car.get() == &car)
            return start.get();
    }
    return nullptr;
}

// Without a track the zero vector is returned, which Spacing accepts.
Vector3 EnemyTrain::TrackOffset() const {
    const MovePathEditor* track = MovePath.get();
    if (!track || track->Positions.empty()) return Vector3::Zero();
    return track->Positions.front().EndPoint - transform().position();
}

void EnemyTrain::SpawnTrain() {
    if (TrainSize < 1) return;
    const MovePathEditor* track = MovePath.get();
    if (!track || track->Positions.empty() || !SphereObject) return;

    hole::Ref<MoveByPath> ahead;
    // The size is read before every car: nothing here changes it, but a handler could.
    for (int i = 0; i < TrainSize; ++i) {
        std::vector<hole::Ref<hole::MeshRenderer>> renderers;
        MoveByPath* car = CreateCar(renderers);
        // A failed copy ends this train early; the cars already made stay and run.
        if (!car) return;
        // Only the first pass has no car ahead.
        if (!ahead) {
            car->StartMoving();
            SetRenderers(renderers, true);
            // The first car stays without its mesh collider, as it leaves with nothing ahead.
        } else {
            auto start = std::make_shared<CarStart>();
            start->offset = TrackOffset();
            start->car = car;
            start->renderers = std::move(renderers);
            start->carAhead = ahead;
            start->spawner = &gameObject();
            car->NeedCallback = true;
            // Capturing the shared pointer by value is what keeps the record alive; starts_ alone
            // would let it expire at the end of this pass.
            car->Callback.Add([start] { start->Check(); });
            // Records of cars that have left are dropped as new ones come.
            std::erase_if(starts_, [](const std::weak_ptr<CarStart>& entry) { return entry.expired(); });
            starts_.push_back(start);
        }
        // Cars form a chain: in a train of three, the second watches the first and the third
        // watches the second.
        ahead = car;
    }
}

// Fills `renderers` with what Release must later show again. Returns null if the template, the
// track, the copy or its follower is missing.
MoveByPath* EnemyTrain::CreateCar(std::vector<hole::Ref<hole::MeshRenderer>>& renderers) {
    MoveByPath* original = SphereObject.get();
    MovePathEditor* track = MovePath.get();
    if (!original || !track) return nullptr;
    hole::SceneObject* copy = hole::Instantiate(original->gameObject());
    if (!copy) return nullptr;
    MoveByPath* car = copy->GetComponent<MoveByPath>();
    if (!car) {  // the template lost its follower: a car that cannot move is not left behind
        hole::Destroy(copy);
        return nullptr;
    }

    for (hole::MeshRenderer* renderer : copy->GetComponentsInChildren<hole::MeshRenderer>(true)) {
        renderer->SetEnabled(false);
        renderers.emplace_back(renderer);
    }
    SetMeshCollider(*car, false);
    // Cars never lay the dots of their track.
    if (DrawMovePath* dots = copy->GetComponent<DrawMovePath>()) dots->SetEnabled(false);
    copy->SetActive(true);
    copy->transform().SetParent(&transform(), true);
    cars_.emplace_back(copy);
    // Works whether or not the copy's Awake has run: SetPath replaces a path Awake took from the
    // copy, and stops a later Awake from taking one.
    car->SetPath(track);
    car->PauseMoving();
    car->SetDeathOnComplitePath();
    copy->transform().SetPosition(track->GetStartPosition());
    // Speed is handed over once, so a later change on the spawner affects only cars made
    // afterwards.
    car->Speed = Speed;
    return car;
}

void EnemyTrain::Reflect(hole::TypeBuilder<EnemyTrain>& t) {
    t.Field("Speed", &EnemyTrain::Speed)
        .Field("TrainTrashHold", &EnemyTrain::TrainTrashHold)
        .Field("_trainMaxTimer", &EnemyTrain::_trainMaxTimer)
        .Field("TrainSize", &EnemyTrain::TrainSize)
        .Field("SphereObject", &EnemyTrain::SphereObject)
        .Field("From", &EnemyTrain::From)
        .Field("To", &EnemyTrain::To)
        .Field("MovePath", &EnemyTrain::MovePath)
        .Field("IsPlaying", &EnemyTrain::IsPlaying)
        .Field("AutoStart", &EnemyTrain::AutoStart)
        .Field("DontUpdateValues", &EnemyTrain::DontUpdateValues);
}
