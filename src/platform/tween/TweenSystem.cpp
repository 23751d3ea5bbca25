/*
 * Holds the list of running tweens and moves each one forward once per frame. Start appends a
 * shared state and returns a handle to it, AfterUpdate advances the states, Stop ends the ones
 * that match, and ObjectRemoved marks those whose target goes away. Entries are never erased
 * during a walk that runs callbacks: such a walk raises walking_, finished tweens are only marked,
 * and Sweep erases them when the count is back at zero.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenState.h"

namespace hole {

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Current() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSystem<TweenSystem>() : nullptr;
}

TweenHandle TweenSystem::Start(SceneObject& target, std::unique_ptr<TweenTrack> track, float seconds) {
    double duration = seconds;
    // The isfinite test is needed for NaN, which compares false with every number and would pass
    // the second test.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning("Tween on '" + target.name() + "': a length that is negative or not a number; using 0");
        duration = 0.0;
    }
    auto state = std::make_shared<TweenState>(target, std::move(track), duration, Time::frameCount());
    tweens_.push_back(state);
    return TweenHandle(state);
}

int TweenSystem::Kill(const SceneObject& target, bool complete) {
    return Stop(&target, complete);
}

int TweenSystem::KillAll(bool complete) {
    return Stop(nullptr, complete);
}

int TweenSystem::Stop(const SceneObject* target, bool complete) {
    int stopped = 0;
    ++walking_;
    // Index walk over a fixed count: completions may start new tweens, which are left running.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> tween = tweens_[i];
        if (tween->finished || (target && tween->target.get() != target)) continue;
        ++stopped;
        // A tween whose target or link is already gone is killed even when completion was asked
        // for, and still counts as stopped.
        if (complete && tween->Runnable()) {
            tween->Complete();
        } else {
            tween->Kill();
        }
    }
    --walking_;
    // When a callback inside AfterUpdate calls Kill, walking_ goes 1, 2, 1, so this call erases
    // nothing and the outer walk sweeps later.
    Sweep();
    return stopped;
}

bool TweenSystem::IsTweening(const SceneObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<TweenState>& tween) {
        return tween->Runnable() && tween->target.get() == &target;
    });
}

int TweenSystem::Count() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const std::shared_ptr<TweenState>& tween) { return tween->Runnable(); }));
}

void TweenSystem::AfterUpdate(float frameTime) {
    const int frame = Time::frameCount();
    ++walking_;
    // Tweens started by callbacks during this walk are appended and wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: callbacks may append to the list or drop the last handle to this tween.
        std::shared_ptr<TweenState> tween = tweens_[i];
        if (tween->finished) continue;
        if (!tween->Runnable()) {
            tween->Kill();
            continue;
        }
        // A tween created in frame 7 is skipped while the frame count is 7 and first advances in
        // frame 8.
        if (tween->createdFrame >= frame) continue;
        tween->Advance(tween->unscaled ? Time::unscaledDeltaTime() : frameTime);
    }
    --walking_;
    Sweep();
}

void TweenSystem::EndFrame() {
    // Picks up tweens that ObjectRemoved marked after the sweep in AfterUpdate.
    Sweep();
}

void TweenSystem::ObjectRemoved(SceneObject& object) {
    // Only marks: an immediate destruction inside a tween callback lands here mid-walk.
    for (const auto& tween : tweens_) {
        if (tween->target.get() == &object) tween->Kill();
    }
}

void TweenSystem::Sweep() {
    if (walking_ > 0) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::shared_ptr<TweenState>& tween) { return tween->finished; }),
                  tweens_.end());
}

}  // namespace hole
