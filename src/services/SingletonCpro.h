#pragma once
// SingletonCpro<T>: the cross-promotion package's component singleton base. It finds or creates
// its instance as SingletonMono does; `instance` has no running-engine test of its own (it is
// Instance()).
//
// Main thread only (see ComponentSingleton.h).

#include "platform/core/Component.h"
#include "services/ComponentSingleton.h"

namespace Tandrel::CrossPromotion {

template <class T>
class SingletonCpro : public hole::Component {
public:
    // --- Accessors -------------------------------------------------------------------------
    // The stored instance while its object lives, else the first active T in the loaded scenes,
    // else a new T on an object named "[@T]". nullptr only when no engine is running.
    static T* Instance() { return detail::FindOrCreate(singleton); }
    // The same as Instance().
    static T* instance() { return Instance(); }
    // Whether the stored instance is set and its scene object has not been destroyed.
    static bool IsInstanceValid() { return detail::IsAlive(singleton); }

    // --- Scene tools -----------------------------------------------------------------------
    // Renames the host object to T's simple type name; the running game never calls it.
    void Reset() { detail::RenameHost<T>(*this); }

protected:
    SingletonCpro() = default;

    static inline hole::Ref<T> singleton;
};

}  // namespace Tandrel::CrossPromotion
