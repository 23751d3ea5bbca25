#pragma once
// Pointer events for widgets: a component that implements one of these interfaces receives that
// event from the EventSystem (or from code through ExecuteEvents). The event goes to the first object,
// from the hit widget up through its parents, that has a handler for it.

#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;  // 0: the primary pointer (mouse or first touch)
    Vector2 position;   // screen pixels, y up
    Vector2 pressPosition;
    Vector2 delta;  // since the last event of this press
    // The object that took the pointer-down (it receives the pointer-up too), and the widget hit.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerCurrentRaycast;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// A down and an up on the same widget.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// The pointer moves while held after going down on this widget.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

// Sending events from code (tests, tools). Each returns the object that handled the event (the
// first from `object` up through its parents with a handler), or nullptr.
class ExecuteEvents {
public:
    static SceneObject* PointerDown(SceneObject& object, PointerEventData& data);
    static SceneObject* PointerUp(SceneObject& object, PointerEventData& data);
    static SceneObject* PointerClick(SceneObject& object, PointerEventData& data);
    static SceneObject* Drag(SceneObject& object, PointerEventData& data);
    // The object that would handle the event type H, or nullptr.
    template <class H>
    static SceneObject* HandlerOf(SceneObject& object);
};

}  // namespace hole
