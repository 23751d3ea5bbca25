/*
 * Applies setup and control calls to the TweenState behind a weak pointer. Each call that touches
 * the state goes through Live first, so on an empty handle or a finished tween it does nothing.
 */
#include "platform/tween/TweenHandle.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/tween/TweenState.h"

namespace hole {

// The returned shared_ptr keeps the state alive for the whole call, even if a callback makes its
// owner drop it.
std::shared_ptr<TweenState> TweenHandle::Live() const {
    std::shared_ptr<TweenState> state = state_.lock();
    return state && !state->finished ? state : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto state = Live()) state->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    auto state = Live();
    if (!state || state->started) return *this;
    // Negative, NaN and infinite delays become 0; an infinite one would never run out.
    state->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto state = Live()) {
        // -5 becomes -1, 0 becomes 1 and 3 stays 3; TweenState takes a negative count as endless.
        state->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        state->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetSnapping(bool snapping) {
    if (auto state = Live()) state->snapping = snapping;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto state = Live()) state->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetLink(Component& component) {
    if (auto state = Live()) {
        state->link = Ref<Component>(&component);
        state->linked = true;
    }
    return *this;
}

// A second call replaces the first callback.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto state = Live()) state->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto state = Live()) state->onUpdate = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto state = Live();
    if (!state) return;
    // A tween whose target or link is gone is killed without completing, even when completion was
    // asked for.
    if (complete && state->Runnable()) {
        state->Complete();
    } else {
        state->Kill();
    }
}

bool TweenHandle::IsActive() const {
    // Most handles asked every frame are empty or long finished: no lock for those.
    if (state_.expired()) return false;
    auto state = Live();
    return state && state->Runnable();
}

bool TweenHandle::IsEmpty() const {
    return !set_;
}

}  // namespace hole
