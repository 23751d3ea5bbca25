#pragma once
// A weak handle to a running tween, with the fluent calls that set it up:
//
//     Tween::Move(obj, {0, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([] { ... });
//
// The handle does not keep the tween alive: once the tween has completed or been killed (or its target
// was destroyed) every call on the handle is a harmless no-op and `IsActive()` reads false. Setting up a
// tween is meant for the call that starts it; a delay set after the tween has started is ignored.

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace hole {

class Component;
struct TweenState;

// How a looping tween starts its next cycle.
enum class LoopType {
    Restart,  // jump back to the start value
    Yoyo,     // play the next cycle backwards (ping-pong)
};

class TweenHandle {
public:
    // An empty handle: no tween.
    TweenHandle() = default;

    // --- setup (each returns the handle for chaining) --------------------------------------------
    // The curve from start to end; the default is `kDefaultEase` (OutQuad).
    TweenHandle& SetEase(Ease ease);
    // Waits this long (seconds, once, not per loop) before starting; start values are read then.
    TweenHandle& SetDelay(float seconds);
    // Plays `loops` cycles in all (-1, or any negative count: forever; 0 counts as 1).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Rounds the values between start and end to whole units (the end value stays exact).
    TweenHandle& SetSnapping(bool snapping);
    // Runs on the unscaled frame time.
    TweenHandle& SetUnscaled(bool unscaled);
    // Ties the tween to a component too: it dies silently (no completion) once the component is
    // destroyed, so callbacks that use the component never outlive it.
    TweenHandle& SetLink(Component& component);
    // Called once when the tween completes (after the end value is set). Never called for a tween that
    // is killed without completing or whose target or link is destroyed.
    TweenHandle& OnComplete(std::function<void()> callback);
    // Called every frame the tween changes its value (after its delay), the completing frame included
    // (not when Kill(true) jumps to the end).
    TweenHandle& OnUpdate(std::function<void()> callback);

    // --- control --------------------------------------------------------------------------------
    // Stops the tween; with `complete` it first jumps to the end and runs its completion.
    void Kill(bool complete = false);
    // The tween is still running (or waiting out its delay).
    bool IsActive() const;
    // The handle never held a tween (a default-constructed handle, or a start that failed).
    bool IsEmpty() const;

private:
    std::shared_ptr<TweenState> Live() const;
    std::weak_ptr<TweenState> state_;
    bool set_ = false;

    friend class TweenSystem;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)), set_(true) {}
};

}  // namespace hole
