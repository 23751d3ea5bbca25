#pragma once
// Plain singletons: one instance of T per program, made on first use with T's parameterless
// constructor and never released. The publisher's package offers the same base in both of its
// namespaces; they behave alike.
//
// Threads: the first use of Instance() for a given T is not locked; make it on the main thread
// before other threads need the instance.

namespace Tandrel::Utils {

template <class T>
class Singleton {
public:
    // The instance, made on first use.
    static T* Instance() {
        if (!singleton) singleton = new T();
        return singleton;
    }
    // The same as Instance().
    static T* instance() { return Instance(); }

protected:
    Singleton() = default;

private:
    // Never deleted: the instance serves until the program ends.
    static inline T* singleton = nullptr;
};

}  // namespace Tandrel::Utils

namespace Tandrel::CrossPromotion {

template <class T>
class Singleton {
public:
    // The instance, made on first use.
    static T* Instance() {
        if (!singleton) singleton = new T();
        return singleton;
    }
    // The same as Instance().
    static T* instance() { return Instance(); }

protected:
    Singleton() = default;

private:
    static inline T* singleton = nullptr;
};

}  // namespace Tandrel::CrossPromotion
