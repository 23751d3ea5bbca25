#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};
//       co_await NextFrame{};
//       co_await WaitUntil{[this] { return ready_; }};
//   }
//   StartRoutine(Blink());
//
// A routine runs up to its first wait when started, then resumes after the frame's Update hooks once
// its wait is over. It ends with its owner (destroyed or deactivated) or when stopped by its handle.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace hole {

using RoutineHandle = std::uint64_t;  // 0 is no routine

struct RoutineWait {
    enum class Kind { None, Frames, Seconds, Until };
    Kind kind = Kind::None;
    int frames = 0;      // frames to wait
    double until = 0.0;  // game time to wait for
    std::function<bool()> condition;
    int suspendedFrame = 0;  // a routine never resumes in the frame it waited in
};

namespace detail {
int CurrentFrame();
}

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Waits until the next frame (or `count` frames).
struct NextFrame {
    int count = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Frames, count, 0.0, {}, detail::CurrentFrame()};
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until `condition` is true, testing it once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::Until, 0, 0.0, condition, detail::CurrentFrame()};
    }
    void await_resume() const noexcept {}
};

}  // namespace hole
