#pragma once
// SingletonMono<T>: the base of the publisher's service components. T derives from
// SingletonMono<T>; each T has one static `singleton`, a weak handle that reads as empty once its
// component is gone, so a destroyed instance is never handed out.
//
//   class FirebaseManager : public Tandrel::Utils::SingletonMono<FirebaseManager> { ... };
//   FirebaseManager::Instance()->Init();
//
// Main thread only (see ComponentSingleton.h).

#include "platform/core/Component.h"
#include "services/ComponentSingleton.h"

namespace Tandrel::Utils {

template <class T>
class SingletonMono : public hole::Component {
public:
    // --- Accessors -------------------------------------------------------------------------
    // The instance: the stored one while its object lives, else the first active T in the loaded
    // scenes, else a new T on an object named "[@T]". nullptr only when no engine is running.
    static T* Instance() { return detail::FindOrCreate(singleton); }
    // nullptr while no engine is running (tools and scripts outside the game loop), without
    // looking up or creating anything; otherwise the same as Instance().
    static T* instance() {
        if (!hole::Engine::TryGet()) return nullptr;
        return detail::FindOrCreate(singleton);
    }
    // Whether the stored instance is set and its scene object has not been destroyed.
    static bool IsInstanceValid() { return detail::IsAlive(singleton); }

    // --- Scene tools -----------------------------------------------------------------------
    // Renames the host object to T's simple type name (what a scene tool does when it adds the
    // component); the running game never calls it.
    void Reset() { detail::RenameHost<T>(*this); }

protected:
    SingletonMono() = default;

    static inline hole::Ref<T> singleton;
};

}  // namespace Tandrel::Utils
