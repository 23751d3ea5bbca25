#pragma once
// TrainHandler: places a train from the palette, with the moving cube's flag protocol.
//
// SetPressed makes a live copy of the train template with its box volumes and its first sphere
// volume off; the spawner is held (no cars leave) and its dotted trail waits. The copy follows the
// pointer (the hit plus the template's own position) while the button is held; the release drops
// it (phase 1): its track moves by as much as the train moved since it was created, and the trail
// is laid there. The button being up after the drop arms the end (phase 2, never in the drop's own
// frame), and the next release ends the placement: volumes on, registered, recorded for undo as a
// single placement, the spawner running again, palette back. So a train is placed by a drag and a
// confirming click.

#include "editor/PaletteDrop.h"
#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class SwitchDebug;

class TrainHandler : public hole::Component {
public:
    // Set when the component is created.
    static inline hole::Ref<TrainHandler> Instance;

    bool isCubePlaced = false;
    bool isPosition2Placed = false;
    hole::Ref<hole::SceneObject> _cubeInstance;
    hole::Ref<SwitchDebug> _ref;
    bool _needToEnable = false;

    // --- engine hooks ------------------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void OnGUI() override;

    void SetPressed(SwitchDebug* obj, const hole::TemplateRef& templ);
    // Dropped, the train waits for the confirming click.
    bool IsAwaitingConfirmation() const { return _needToEnable && isCubePlaced; }

    static void Reflect(hole::TypeBuilder<TrainHandler>& t);

private:
    // The fields the shared two-step placement works on.
    PaletteDrop::TwoStep Placement() {
        return {_needToEnable, isCubePlaced, isPosition2Placed, _ref, _cubeInstance, _offset};
    }
    void FollowAndDrop(hole::SceneObject& copy);
    // Holds or lets go the copy's spawners and their trails.
    void HoldSpawners(hole::SceneObject& copy, bool hold);

    hole::Vector3 _offset;   // the template's own position
    hole::Vector3 _created;  // where the copy stood when it was made (its track's place)
    bool _wasPlaying = false;
};
