#pragma once
// Weak references to scene objects and components.
//
// Every engine object carries a lifetime token. A `Ref<T>` holds the token and the pointer; it reads
// as empty once the object is gone, so a stored reference never dangles. Destroying an object marks
// it at once but removes it at the end of the frame: until then its references still read as set
// (code that must skip marked objects asks `IsDestroyed()`).

#include <memory>
#include <type_traits>

namespace hole {

// Shared between an object and every reference to it. Main thread only.
struct Lifetime {
    bool alive = true;
    // Marked destroyed (removed at the end of the frame): references still read as set, events no
    // longer call listeners bound to it.
    bool destroyed = false;
};

// Base of everything a Ref may point to.
class RefTarget {
public:
    RefTarget() : lifetime_(std::make_shared<Lifetime>()) {}
    RefTarget(const RefTarget&) : lifetime_(std::make_shared<Lifetime>()) {}
    RefTarget& operator=(const RefTarget&) { return *this; }
    virtual ~RefTarget() { lifetime_->alive = false; }

    const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }

private:
    std::shared_ptr<Lifetime> lifetime_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) lifetime_ = static_cast<const RefTarget*>(target)->lifetime();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The target, or nullptr once it is gone.
    T* get() const { return lifetime_ && lifetime_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        ptr_ = nullptr;
        lifetime_.reset();
    }

    // Two references are equal when they read as the same target (two empty ones are equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // The target as a subtype, or an empty reference.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace hole
