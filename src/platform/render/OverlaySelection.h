#pragma once
// The designer's selection while overlays are on: a left mouse click picks the object under the
// pointer (Gizmos::selected) and the click goes no further, so selecting never starts play, presses
// a widget or paints. The name of the selected object is shown in the top-left corner. Touches (a
// phone, the autopilot) are never taken: they keep playing the game with overlays on.
//
// The object under the pointer: the nearest object whose origin lies within kPickRadius pixels of
// the pointer (markers and path nodes have no volume to hit), else the nearest collision volume the
// pointer's ray meets; a click on nothing clears the selection.

#include "platform/core/Vector.h"

namespace hole {

class SceneObject;

class OverlaySelection {
public:
    static constexpr float kPickRadius = 10.0f;  // pixels

    // After the frame's input is applied: selects on a left mouse press while overlays are on.
    static void HandlePointer();
    // The object a click at `screen` (pixels, y up) selects, or nullptr.
    static SceneObject* Pick(Vector2 screen);
    // Inside the GUI pass: the selected object's name in the top-left corner, while overlays are on.
    static void DrawLabel();
};

}  // namespace hole
