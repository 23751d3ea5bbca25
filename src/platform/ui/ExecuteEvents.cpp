/*
 * Finds which object handles a pointer event and calls its handlers. Each event walks from the
 * object it is given up through the parents to the first one with an enabled handler of the right
 * interface, then calls all such handlers on that object and returns it, or nullptr if there was
 * none.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/Engine.h"
#include "platform/ui/PointerEvents.h"

namespace hole {
namespace {

template <class H>
SceneObject* FindHandler(SceneObject& start) {
    for (Transform* t = &start.transform(); t; t = t->parent()) {
        SceneObject& object = t->gameObject();
        // A destroyed or inactive object ends the climb; its parents are not asked.
        if (object.IsDestroyed() || !object.activeInHierarchy()) return nullptr;
        for (const auto& c : object.components()) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            if (dynamic_cast<H*>(c.get())) return &object;
        }
    }
    return nullptr;
}

// Shared by the four events; only the interface and the call differ.
template <class H, class F>
SceneObject* Execute(SceneObject& start, F&& call) {
    SceneObject* target = FindHandler<H>(start);
    if (!target) return nullptr;
    // Handlers may add or remove components: collect first.
    std::vector<Ref<Component>> handlers;
    // One object may hold several handlers of the same interface; they are called in component
    // order.
    for (const auto& c : target->components()) {
        if (!c->IsDestroyed() && c->enabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        // An earlier handler in this loop may have removed or destroyed this one.
        if (!c || c->IsDestroyed()) continue;
        Engine::SafeCall(*c, "pointer event", [&] { call(*dynamic_cast<H*>(c)); });
    }
    return target;
}

}  // namespace

template <class H>
SceneObject* ExecuteEvents::HandlerOf(SceneObject& object) {
    return FindHandler<H>(object);
}
// The template's body is visible only in this source file, so callers elsewhere link against these
// instances. Another handler interface needs its own line here.
template SceneObject* ExecuteEvents::HandlerOf<IPointerDownHandler>(SceneObject&);
template SceneObject* ExecuteEvents::HandlerOf<IPointerUpHandler>(SceneObject&);
template SceneObject* ExecuteEvents::HandlerOf<IPointerClickHandler>(SceneObject&);
template SceneObject* ExecuteEvents::HandlerOf<IDragHandler>(SceneObject&);

SceneObject* ExecuteEvents::PointerDown(SceneObject& object, PointerEventData& data) {
    return Execute<IPointerDownHandler>(object, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}
SceneObject* ExecuteEvents::PointerUp(SceneObject& object, PointerEventData& data) {
    return Execute<IPointerUpHandler>(object, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
}
SceneObject* ExecuteEvents::PointerClick(SceneObject& object, PointerEventData& data) {
    return Execute<IPointerClickHandler>(object, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}
SceneObject* ExecuteEvents::Drag(SceneObject& object, PointerEventData& data) {
    return Execute<IDragHandler>(object, [&](IDragHandler& h) { h.OnDrag(data); });
}

}  // namespace hole
