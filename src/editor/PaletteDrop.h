#pragma once
// PaletteDrop: the end of a placement started from the palette, shared by the tools that drop a
// live copy (a cube, a moving cube, a train). The drop comes with the GUI pass's left mouse-up: the
// palette's switch is toggled back and the tool's placing flag cleared, and the copy, if it is still
// there, goes to its placed state and into the save registry. Undo is each tool's own (a train is
// recorded as a solo spawn, the others as a registered event).

#include "platform/core/Ref.h"

namespace hole {
class SceneObject;
}
class SwitchDebug;

class PaletteDrop {
public:
    // Whether the GUI event being handled is a left mouse-up.
    static bool IsLeftMouseUp();
    // Toggles the palette back and clears `placing`; returns the copy to put in place, or null if
    // it was destroyed meanwhile.
    static hole::SceneObject* Finish(const hole::Ref<SwitchDebug>& palette, bool& placing,
                                     const hole::Ref<hole::SceneObject>& copy);
    // The placed state of a dropped copy: its volumes on (every box, or only the first) and the
    // first sphere on, and registered for saving.
    static void Place(hole::SceneObject& copy, bool everyBox);
};
