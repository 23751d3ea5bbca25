#pragma once
// A widget event (Button.onClick, Toggle.onValueChanged, ...): the bindings stored in the scene
// file (PersistentCalls) run first, then the listeners code added (a hole::Event).

#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/FieldTraits.h"
#include "platform/core/Event.h"
#include "platform/ui/PersistentCalls.h"

namespace hole {

template <class... Args>
class UiEvent {
public:
    using Function = typename Event<Args...>::Function;

    // --- code listeners (see Event) -------------------------------------------------------------
    ListenerToken AddListener(Function fn) { return listeners.Add(std::move(fn)); }
    template <class C, class M>
    void AddListener(C* object, M method) {
        listeners.Add(object, method);
    }
    void RemoveListener(ListenerToken token) { listeners.Remove(token); }
    template <class C, class M>
    void RemoveListener(C* object, M method) {
        listeners.Remove(object, method);
    }
    // Removes the code listeners (the scene's bindings stay, as they are data).
    void RemoveAllListeners() { listeners.RemoveAll(); }

    void Invoke(Args... args) const {
        persistentCalls.Invoke(ToJson(args...));
        listeners.Invoke(args...);
    }

    Event<Args...> listeners;
    PersistentCalls persistentCalls;

private:
    static nlohmann::json ToJson() { return nullptr; }
    template <class A>
    static nlohmann::json ToJson(const A& a) {
        return nlohmann::json(a);
    }
};

template <class... Args>
struct FieldTraits<UiEvent<Args...>> {
    static void Read(const nlohmann::json& j, UiEvent<Args...>& v, const LoadContext& ctx) {
        FieldTraits<PersistentCalls>::Read(j, v.persistentCalls, ctx);
    }
    static void Copy(const UiEvent<Args...>& from, UiEvent<Args...>& to, const CopyContext& ctx) {
        FieldTraits<PersistentCalls>::Copy(from.persistentCalls, to.persistentCalls, ctx);
    }
    static nlohmann::ordered_json Write(const UiEvent<Args...>& v, const SaveContext& ctx) {
        return FieldTraits<PersistentCalls>::Write(v.persistentCalls, ctx);
    }
};

}  // namespace hole
