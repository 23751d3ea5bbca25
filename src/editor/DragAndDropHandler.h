#pragma once
// DragAndDropHandler: places a static cube from the palette. SetPressed makes a live copy of the
// template (kinematic, its first box and sphere volumes off, so the pointer's rays pass through
// it); every frame the copy follows the pointer, standing at the hit plus the template's own
// position (the template's stored position is its offset from the surface). The next mouse-up of
// the GUI pass drops it: its volumes come on, it is registered and recorded for undo, and the
// palette's switch is toggled back.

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

class DragAndDropHandler : public hole::Component {
public:
    // Set when the component is created.
    static inline hole::Ref<DragAndDropHandler> Instance;

    hole::TemplateRef cubeTemplate;
    hole::Ref<hole::SceneObject> _cubeInstance;
    hole::Ref<SwitchDebug> _ref;
    bool _needToEnable = false;

    // --- engine hooks ------------------------------------------------------------------------------
    void Awake() override;
    // The copy follows the pointer while a placement is in progress, held or not.
    void Update() override;
    // A mouse-up ends the placement.
    void OnGUI() override;

    // Starts a placement of `templ`; `obj` is the palette switch toggled back at the end.
    void SetPressed(SwitchDebug* obj, const hole::TemplateRef& templ);

    static void Reflect(hole::TypeBuilder<DragAndDropHandler>& t);

private:
    hole::Vector3 _offset;  // the template's own position
};
