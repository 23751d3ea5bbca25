#pragma once
// The one multicast event type: every callback list and scene event of the game is an Event.
//
// Listeners run in the order they were added. Each has an identity (an object and a member function,
// or the token returned by Add), so removing one that was never added changes nothing. Invoking runs
// on a snapshot, so listeners may add or remove listeners (themselves included) while it runs. A
// listener bound to an engine object holds a weak reference and is skipped from the moment the
// object is marked destroyed (not only once it is removed at the end of the frame).
// Exceptions thrown by a listener are caught and logged; the remaining listeners still run.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace hole {

using ListenerToken = std::uint64_t;

namespace detail {
inline ListenerToken NextListenerToken() {
    static ListenerToken next = 1;
    return next++;
}
void LogListenerException(const char* what);
}  // namespace detail

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    // Listeners belong to the event, not to its value: copying an owner starts with no listeners.
    Event(const Event&) : listeners_(std::make_shared<List>()) {}
    Event& operator=(const Event&) { return *this; }

    // Adds a free listener; the token identifies it for Remove.
    ListenerToken Add(Function fn) {
        Listener listener;
        listener.token = detail::NextListenerToken();
        listener.fn = std::move(fn);
        const ListenerToken token = listener.token;
        Mutate([&](List& list) { list.push_back(std::move(listener)); });
        return token;
    }

    // Adds `object->method` as a listener; skipped once `object` is gone.
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        Listener listener;
        listener.fn = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        listener.owner = object;
        listener.memberKey = MemberKey(method);
        listener.lifetime = LifetimeOf(object);
        Mutate([&](List& list) { list.push_back(std::move(listener)); });
    }

    // Removes the listener with this token, if present.
    void Remove(ListenerToken token) {
        Mutate([&](List& list) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->token == token) {
                    list.erase(it);
                    return;
                }
            }
        });
    }

    // Removes the last-added listener `object->method`, if present.
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        const std::string key = MemberKey(method);
        Mutate([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->owner == object && it->memberKey == key) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }

    void RemoveAll() { listeners_ = std::make_shared<List>(); }
    std::size_t Count() const { return listeners_->size(); }
    bool Empty() const { return listeners_->empty(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = listeners_;
        for (const Listener& listener : *snapshot) {
            if (listener.lifetime && (!listener.lifetime->alive || listener.lifetime->destroyed)) continue;
            try {
                listener.fn(args...);
            } catch (const std::exception& e) {
                detail::LogListenerException(e.what());
            } catch (...) {
                detail::LogListenerException("unknown exception");
            }
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Listener {
        ListenerToken token = 0;
        Function fn;
        const void* owner = nullptr;
        std::string memberKey;
        std::shared_ptr<Lifetime> lifetime;
    };
    using List = std::vector<Listener>;

    template <class M>
    static std::string MemberKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    template <class C>
    static std::shared_ptr<Lifetime> LifetimeOf(C* object) {
        if constexpr (std::is_base_of_v<RefTarget, C>) {
            return object ? static_cast<const RefTarget*>(object)->lifetime() : nullptr;
        } else {
            return nullptr;
        }
    }
    // Copy-on-write, so that a running Invoke keeps its snapshot.
    template <class F>
    void Mutate(F&& change) {
        auto next = std::make_shared<List>(*listeners_);
        change(*next);
        listeners_ = std::move(next);
    }

    std::shared_ptr<const List> listeners_ = std::make_shared<List>();
};

}  // namespace hole
