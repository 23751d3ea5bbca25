#pragma once
// TrackShift: moves the tracks of a placed object with it. The points of a MovePathEditor are world
// positions fixed when the object was created, so an object that moves (a train dropped from the
// palette) must take its track along: every point and curve helper shifts by the same offset and
// the path takes its new start from its object.

#include "platform/core/Vector.h"

namespace hole {
class SceneObject;
}

class TrackShift {
public:
    // Shifts every track in `root` and its active descendants by `offset`.
    static void Move(hole::SceneObject& root, hole::Vector3 offset);
};
