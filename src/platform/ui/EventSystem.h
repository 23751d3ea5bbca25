#pragma once
// Delivers the primary pointer to widgets and answers whether the pointer is over UI.
//
// Each frame (in its Update) it takes the frame's pointer changes from Input in order: a press goes
// to the topmost widget under the pointer that takes pointer events (a Graphic with raycastTarget;
// the last one drawn), passed up to the first object with a handler (PointerEvents.h); moves while
// held go to that object's drag handler; the release goes to the object that took the press, and a
// click follows when the release is over that same object. Code can drive the same path with
// ProcessPointerDown/Move/Up.

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/ui/PointerEvents.h"

namespace hole {

class EventSystem : public Component {
public:
    ~EventSystem() override;

    // The first enabled event system, or nullptr.
    static EventSystem* current();

    // Whether the pointer (mouse or first touch) is over a widget that takes pointer events, or
    // over a window of the GUI pass.
    static bool IsPointerOverGameObject();
    // The topmost widget at a screen point (pixels, y up) that takes pointer events, or nullptr.
    static SceneObject* RaycastTop(Vector2 screen);

    // The object last pressed (the focus of input fields), or nullptr.
    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* object) { selected_ = Ref<SceneObject>(object); }
    // The object holding the current press, or nullptr.
    SceneObject* pressedObject() const { return press_.get(); }

    // --- the pointer path, from code (screen pixels, y up) ---------------------------------------
    void ProcessPointerDown(Vector2 screen);
    void ProcessPointerMove(Vector2 screen);
    void ProcessPointerUp(Vector2 screen);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    PointerEventData data_;
    Ref<SceneObject> press_;  // took the pointer-down
    Ref<SceneObject> clickCandidate_;
    Ref<SceneObject> drag_;
    Ref<SceneObject> selected_;
    bool pressed_ = false;
};

}  // namespace hole
