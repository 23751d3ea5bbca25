#pragma once
// The lookup shared by the component singleton bases (SingletonMono, SingletonCpro): one component
// of type T per program, found in the loaded scenes or created on an object of its own.
//
// Main thread only, like every scene-object call: the first use for a given T must be on the main
// thread. Worker threads never call these; what they hand over goes through DoOnMainThread's queue,
// which is reachable without a lookup.

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeNames.h"

namespace Tandrel::detail {

// T's simple type name: the registered name, or the C++ name without namespaces.
template <class T>
std::string SimpleTypeName() {
    return hole::TypeNames::Of(typeid(T));
}

// Whether `singleton` is set and neither it nor its scene object has been destroyed.
template <class T>
bool IsAlive(const hole::Ref<T>& singleton) {
    const T* component = singleton.get();
    return component && !component->IsDestroyed() && !component->gameObject().IsDestroyed();
}

// The stored component when alive; else the first active one in the loaded scenes; else a new one
// on a fresh object named "[@" + T's simple name + "]". Stores what it returns in `singleton`.
// Without a running engine there is nothing to search or create in: returns nullptr.
template <class T>
T* FindOrCreate(hole::Ref<T>& singleton) {
    if (IsAlive(singleton)) return singleton.get();
    hole::Engine* engine = hole::Engine::TryGet();
    if (!engine) {
        singleton.reset();
        return nullptr;
    }
    singleton = engine->FindObjectOfType<T>();
    if (!singleton) {
        hole::SceneObject* host = engine->CreateObject("[@" + SimpleTypeName<T>() + "]");
        singleton = host->AddComponent<T>();
    }
    return singleton.get();
}

// Renames the host object of `component` to T's simple type name.
template <class T>
void RenameHost(hole::Component& component) {
    component.gameObject().SetName(SimpleTypeName<T>());
}

}  // namespace Tandrel::detail
