/*
 * Adds one offset to the end points and curve helpers alike, so each curve keeps its shape.
 */
#include "editor/TrackShift.h"

#include "paths/MovePathEditor.h"
#include "platform/core/SceneObject.h"

void TrackShift::Move(hole::SceneObject& root, hole::Vector3 offset) {
    for (MovePathEditor* track : root.GetComponentsInChildren<MovePathEditor>()) {
        for (MovePathEditor::MovePoint& point : track->Positions) {
            point.EndPoint = point.EndPoint + offset;
            point.BezierHelper = point.BezierHelper + offset;
        }
        // Move the object first, because the start is read from it.
        track->TakeStartPosition();
    }
}
