#pragma once
// DragAndDropMoveCubeHandler: places a moving cube from the palette, then records its path.
//
// The gesture: press on the palette item and drag the cube onto the level; the release drops it
// (phase 1: its MovingItem's PointB is brought to the item's height and becomes the path's first
// point; that release does not end the placement). Then press again and drag: the path gains the
// pointer's hit (at the copy's root height) whenever it lies more than 0.5 from the last point
// (phase 2). The next release ends the placement: volumes on, registered, recorded for undo,
// palette back. A tap instead of the second drag leaves the single point at PointB. The two phases
// never run in one frame.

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

class DragAndDropMoveCubeHandler : public hole::Component {
public:
    // A drawn point stands strictly further than this from the path's last point.
    static constexpr float kMinPointSpacing = 0.5f;

    // Set when the component is created.
    static inline hole::Ref<DragAndDropMoveCubeHandler> Instance;

    bool isCubePlaced = false;       // dropped: phase 1 is over
    bool isPosition2Placed = false;  // the button was up after the drop: the next release ends it
    hole::Ref<hole::SceneObject> _cubeInstance;
    hole::TemplateRef _cubeTemplate;
    hole::Ref<SwitchDebug> _ref;
    bool _needToEnable = false;

    // --- engine hooks ------------------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void OnGUI() override;

    void SetPressed(SwitchDebug* obj, const hole::TemplateRef& templ);
    // Dropped, the cube waits for its path (or the tap that keeps it in place).
    bool IsAwaitingPath() const { return _needToEnable && isCubePlaced; }

    static void Reflect(hole::TypeBuilder<DragAndDropMoveCubeHandler>& t);

private:
    // The fields the shared two-step placement works on.
    PaletteDrop::TwoStep Placement() {
        return {_needToEnable, isCubePlaced, isPosition2Placed, _ref, _cubeInstance, _offset};
    }
    void FollowAndDrop(hole::SceneObject& copy);
    void DrawPath(hole::SceneObject& copy);

    hole::Vector3 _offset;  // the template's own position
};
