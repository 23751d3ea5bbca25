#pragma once
// EnemyTrain: a spawner at the start of a track (the MovePathEditor on its own object). While it
// plays it releases a train every `TrainTrashHold` seconds: `TrainSize` copies of the car template,
// all made in one physics step at the track's start, paused, invisible and with their mesh collider
// off. The first car leaves at once; every following car watches, through its follower's per-step
// notification, until the car ahead is more than 1/0.7 units from the spawner, then shows itself,
// turns its mesh collider on and follows. Cars destroy themselves at the end of a track that is not
// looped; on a looped track they run on.
//
// Unless `DontUpdateValues` is set, the spawner takes its speed, interval and size from the tuning
// panel's train fields when it starts (fields the panel does not wire in keep the stored values).

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
class MeshRenderer;
class MeshCollider;
}  // namespace hole

class MoveByPath;
class MovePathEditor;

class EnemyTrain : public hole::Component {
public:
    // The spacing rule of one following car: kept by the car's notification handler.
    struct CarStart {
        hole::Vector3 offset;  // the track's first point minus the spawner's position, at creation
        hole::Ref<MoveByPath> car;
        std::vector<hole::Ref<hole::MeshRenderer>> renderers;  // the car's and its children's
        hole::Ref<MoveByPath> carAhead;
        hole::Ref<hole::SceneObject> spawner;

        // The distance the car ahead must have from the spawner before this car leaves.
        float Spacing() const { return EnemyTrain::Spacing(offset); }
        // Called every physics step while the car waits: starts it once the car ahead is clear.
        void Check();
        // Shows the car, makes it solid and sets it off; its handler is not called again.
        void Release();
    };

    // --- stored with the scene ---------------------------------------------------------------------
    float Speed = 0.0f;                  // every car's speed, world units per second
    float TrainTrashHold = 0.0f;         // seconds between two trains
    float _trainMaxTimer = 0.0f;         // seconds since the last train (not shown in the scene editor)
    int TrainSize = 0;                   // cars per train
    hole::Ref<MoveByPath> SphereObject;  // the car template
    hole::Ref<hole::SceneObject> From;   // entry marker (aligned by TrainStartFix)
    hole::Ref<hole::SceneObject> To;     // exit marker (aligned by TrainStartFix)
    hole::Ref<MovePathEditor> MovePath;  // the track; replaced at start by the path on this object
    bool IsPlaying = false;              // trains are released only while set
    bool AutoStart = false;              // the first train leaves in the first playing step
    bool DontUpdateValues = false;       // keep the stored values instead of the tuning panel's

    // --- the rhythm as values: the rules of the physics step, for the spawner and for forecasts ---
    // One step of the interval: counts dt and tells whether a train leaves now (the timer then
    // starts again from 0).
    static bool Tick(float& timer, float interval, float dt);
    // The spacing of a track whose first point lies `offset` from the spawner: 1/0.7 world units.
    static float Spacing(hole::Vector3 offset);
    // Whether a waiting car leaves: the car ahead is farther than `spacing` from the spawner.
    static bool AheadIsClear(hole::Vector3 carAhead, hole::Vector3 spawner, float spacing);
    // The start record of a car that waits for the car ahead (none for a car that is not waiting).
    const CarStart* WaitingStart(const MoveByPath& car) const;
    // The offset the spawner gives its cars now: the track's first point minus its position.
    hole::Vector3 TrackOffset() const;

    // --- engine hooks ------------------------------------------------------------------------------
    // First activation: the track on this object, the tuning values, the AutoStart timer.
    void Start() override;
    // Counts the interval and releases a train when it is over.
    void FixedUpdate() override;

    // --- tuning ------------------------------------------------------------------------------------
    // Speed, TrainTrashHold and TrainSize from the tuning panel's EnemyTrainSpeed, EnemyTrainFreq
    // (the seconds between trains) and EnemyTrainSize; no panel or an unwired field changes nothing.
    void TakeTuningValues();

    // --- releasing ---------------------------------------------------------------------------------
    // Creates one train of TrainSize cars at the track's start; the first car leaves at once.
    // Nothing is made without a car template or a track with points.
    void SpawnTrain();
    // The cars this spawner made (not stored: copies of a running train leave them out).
    const std::vector<hole::Ref<hole::SceneObject>>& Cars() const { return cars_; }

    static void Reflect(hole::TypeBuilder<EnemyTrain>& t);

private:
    std::vector<hole::Ref<hole::SceneObject>> cars_;
    // One car: copied, hidden, parented, put on the track at its start, paused.
    MoveByPath* CreateCar(std::vector<hole::Ref<hole::MeshRenderer>>& renderers);

    // The start records of the cars released so far, owned by the cars' handlers (a record that
    // is gone belongs to a car that left or was destroyed).
    std::vector<std::weak_ptr<CarStart>> starts_;
};
