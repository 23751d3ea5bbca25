#pragma once
// PaletteDrop: the start and the end of a placement started from the palette, shared by the tools
// that drop a live copy (a cube, a moving cube, a train). The moving cube and the train share the
// two-step start (drop, then confirm). The drop comes with the GUI pass's left mouse-up: the
// palette's switch is toggled back and the tool's placing flag cleared, and the copy, if it is still
// there, goes to its placed state and into the save registry. Undo is each tool's own (a train is
// recorded as a solo spawn, the others as a registered event).

#include "platform/assets/Template.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
class SceneObject;
}
class SwitchDebug;

class PaletteDrop {
public:
    // A two-step placement's state (drop, then confirm), as the handler keeps it in its own fields.
    struct TwoStep {
        bool& placing;                       // a placement is in progress
        bool& dropped;                       // phase 1 is over
        bool& armed;                         // the button was up after the drop
        hole::Ref<SwitchDebug>& palette;     // toggled back at the end
        hole::Ref<hole::SceneObject>& copy;  // the live copy being placed
        hole::Vector3& offset;               // the template's own position
    };
    // The start of a two-step placement, on a press on a palette item: placing, the palette kept,
    // a fresh copy of the template (any earlier copy is left where it is, unregistered), both phase
    // flags cleared, and the template's own position kept as the offset from the pointer's hit.
    // Returns the copy for the tool's own set-up, or null if the template made nothing.
    static hole::SceneObject* BeginTwoStep(const TwoStep& state, SwitchDebug* palette,
                                           const hole::TemplateRef& templ);
    // Whether the GUI event being handled ends the placement: the confirming left mouse-up of a
    // placement that was dropped and armed.
    static bool EndsTwoStep(const TwoStep& state);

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
