/*
 * Places and turns a train's markers and its car template from the track's current geometry.
 * AlignAll picks out the objects that carry both a train and a track, the member Align finds those
 * two on its own object, and the static Align does the moving.
 */
#include "paths/TrainStartFix.h"

#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"

using hole::Vector3;

void TrainStartFix::Align() {
    EnemyTrain* train = GetComponent<EnemyTrain>();
    const MovePathEditor* track = GetComponent<MovePathEditor>();
    if (!train || !track) return;
    Align(*train, *track);
}

int TrainStartFix::AlignAll(hole::SceneObject& root) {
    int aligned = 0;
    for (TrainStartFix* fix : root.GetComponentsInChildren<TrainStartFix>(true)) {
        // Align returns nothing when a part is missing, so the same test is made here to keep the
        // count to those really aligned.
        if (!fix->GetComponent<EnemyTrain>() || !fix->GetComponent<MovePathEditor>()) continue;
        fix->Align();
        ++aligned;
    }
    return aligned;
}

void TrainStartFix::Align(EnemyTrain& train, const MovePathEditor& track) {
    // The track object's position now, not the start the path took when it was created: the
    // designer may have moved the object since.
    const Vector3 p = track.transform().position();
    // kMarkerDrop is negative, so adding d lowers a point: a track start at height 0 puts From at
    // -0.46.
    const Vector3 d(0.0f, kMarkerDrop, 0.0f);
    hole::SceneObject* from = train.From.get();
    hole::SceneObject* to = train.To.get();
    if (from) from->transform().SetPosition(p + d);
    if (MoveByPath* car = train.SphereObject.get()) car->transform().SetPosition(p);

    const std::vector<MovePathEditor::MovePoint>& points = track.Positions;
    // With no points, From and the car are already at the start, but From is not turned and To
    // stays untouched.
    if (points.empty()) return;
    // The target is lowered by d like the marker itself; without that the marker would tilt up
    // towards the track.
    if (from) from->transform().LookAt(points.front().GetNextPointWithLinear(p, 0.1f) + d);
    if (to) {
        const MovePathEditor::MovePoint& last = points.back();
        // A segment starts where the one before it ends; a single segment starts at the track
        // object itself.
        const Vector3 lastStart = points.size() > 1 ? points[points.size() - 2].EndPoint : p;
        to->transform().SetPosition(last.EndPoint + d);
        // Parameter 0.8 lies before the segment's end at 1, so To looks back along the track. It
        // must already stand in its place, since the direction is taken from there.
        to->transform().LookAt(last.GetNextPointWithLinear(lastStart, 0.8f) + d);
    }
}

void TrainStartFix::Reflect(hole::TypeBuilder<TrainStartFix>& t) {
    // Align is overloaded; the typed pointer selects the member without parameters.
    void (TrainStartFix::*align)() = &TrainStartFix::Align;
    t.Method("Align", align);
}
