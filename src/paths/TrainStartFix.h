#pragma once
// TrainStartFix: a designer aid on a train spawner. It keeps the spawner's entry and exit markers and
// its car template lined up with the track: `From` just below the track's start, facing along the
// first segment; the car template at the start; `To` just below the last point, facing back along
// the last segment. It never acts in play; the level tools call Align after the track was edited.

#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class EnemyTrain;
class MovePathEditor;

class TrainStartFix : public hole::Component {
public:
    // The markers stand this far below the track.
    static constexpr float kMarkerDrop = -0.46f;

    // Lines up the markers and the car template of the EnemyTrain on this object with the
    // MovePathEditor on this object; does nothing when either is missing.
    void Align();
    // The same alignment for any spawner and its track, measured from the track object's current
    // world position.
    static void Align(EnemyTrain& train, const MovePathEditor& track);
    // Aligns every spawner with a TrainStartFix in the tree under `root` (a level being edited,
    // inactive objects included); returns how many were aligned.
    static int AlignAll(hole::SceneObject& root);

    // Registers Align, so that tools and scene events can call it by name.
    static void Reflect(hole::TypeBuilder<TrainStartFix>& t);
};
