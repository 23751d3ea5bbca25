#pragma once
// Plain singletons: one instance of T per program, made on first use with T's parameterless
// constructor and never released. The publisher's package offers the same base in both of its
// namespaces; they behave alike and share their code, but each closed type keeps its own instance
// (Tandrel::Utils::Singleton<T> and Tandrel::CrossPromotion::Singleton<T> are two bases, not one).
//
// Threads: the first use of Instance() for a given T is not locked; make it on the main thread
// before other threads need the instance.

namespace Tandrel {

// The shared code. `Tag` is the base that derives from it, so that every closed base owns its own
// static instance.
template <class T, class Tag>
class PlainSingleton {
public:
    // The instance, made on first use.
    static T* Instance() {
        if (!singleton) singleton = new T();
        return singleton;
    }
    // The same as Instance().
    static T* instance() { return Instance(); }

protected:
    PlainSingleton() = default;

private:
    // Never deleted: the instance serves until the program ends.
    static inline T* singleton = nullptr;
};

}  // namespace Tandrel

namespace Tandrel::Utils {

template <class T>
class Singleton : public PlainSingleton<T, Singleton<T>> {
protected:
    Singleton() = default;
};

}  // namespace Tandrel::Utils

namespace Tandrel::CrossPromotion {

template <class T>
class Singleton : public PlainSingleton<T, Singleton<T>> {
protected:
    Singleton() = default;
};

}  // namespace Tandrel::CrossPromotion
