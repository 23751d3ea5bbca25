#include "platform/tween/TweenState.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace hole {

namespace {

// Float frame times summed in double drift from the intended total by up to ~1e-7 of it; a tween ends
// on the frame that reaches its duration within that drift rather than one frame late.
double Tolerance(double seconds) {
    return 1e-6 + seconds * 1e-7;
}

}  // namespace

TweenState::TweenState(SceneObject& target_, std::unique_ptr<TweenTrack> track_, double duration_,
                       int createdFrame_)
    : target(&target_), track(std::move(track_)), duration(duration_), createdFrame(createdFrame_) {}

bool TweenState::Runnable() const {
    if (finished) return false;
    const SceneObject* object = target.get();
    if (!object || object->IsDestroyed()) return false;
    if (linked) {
        const Component* component = link.get();
        if (!component || component->IsDestroyed()) return false;
    }
    return true;
}

void TweenState::LogException(const char* where, const char* what) const {
    const SceneObject* object = target.get();
    const std::string name = object ? "'" + object->name() + "'" : std::string("a destroyed object");
    Log::Error(std::string("Exception in tween ") + where + " on " + name + ": " + what);
}

void TweenState::Advance(double dt) {
    try {
        if (!started) {
            delayElapsed += dt;
            if (delayElapsed < delay - Tolerance(delay)) return;
            // What is left of this frame after the delay runs the tween.
            dt = std::max(0.0, delayElapsed - delay);
            started = true;
            if (track) track->Begin();
        }
        elapsed += dt;
        for (;;) {
            if (elapsed < duration - Tolerance(duration)) {
                ApplyProgress(elapsed / duration);
                RunUpdate();
                return;
            }
            ++cyclesDone;
            if (loops >= 0 && cyclesDone >= loops) {
                FinishCycles();
                return;
            }
            if (loopType == LoopType::Yoyo) reversed = !reversed;
            if (duration <= Tolerance(duration)) {
                // A cycle of no length plays once a frame, so an endless one cannot spin forever.
                elapsed = 0.0;
                ApplyProgress(0.0);
                RunUpdate();
                return;
            }
            elapsed = std::max(0.0, elapsed - duration);
        }
    } catch (const std::exception& e) {
        LogException("value", e.what());
        Kill();
    } catch (...) {
        LogException("value", "unknown exception");
        Kill();
    }
}

void TweenState::Complete() {
    if (!Runnable()) return;
    try {
        if (!started) {
            started = true;
            if (track) track->Begin();
        }
        // An even number of yoyo cycles ends where it began.
        reversed = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
        finished = true;
        if (track) track->ApplyEnd(reversed);
    } catch (const std::exception& e) {
        LogException("value", e.what());
        Kill();
        return;
    } catch (...) {
        LogException("value", "unknown exception");
        Kill();
        return;
    }
    RunComplete();
}

void TweenState::ApplyProgress(double progress) {
    if (!track) return;
    const float t = static_cast<float>(reversed ? 1.0 - progress : progress);
    track->Apply(EaseValue(ease, t), snapping);
}

void TweenState::FinishCycles() {
    // Finished before the callbacks run, so a callback that kills or completes this object's tweens
    // skips this one.
    finished = true;
    if (track) track->ApplyEnd(reversed);
    RunUpdate();
    RunComplete();
}

void TweenState::RunUpdate() {
    if (!onUpdate) return;
    // Moved out while it runs: the callback may replace itself through a handle.
    std::function<void()> callback = std::move(onUpdate);
    onUpdate = nullptr;
    try {
        callback();
    } catch (const std::exception& e) {
        LogException("OnUpdate", e.what());
    } catch (...) {
        LogException("OnUpdate", "unknown exception");
    }
    if (!onUpdate) onUpdate = std::move(callback);
}

void TweenState::RunComplete() {
    // An OnUpdate of the last frame may have killed the tween or destroyed its target.
    if (killed || !onComplete) return;
    const SceneObject* object = target.get();
    if (!object || object->IsDestroyed()) return;
    if (linked && (!link || link->IsDestroyed())) return;
    std::function<void()> callback = std::move(onComplete);
    onComplete = nullptr;
    try {
        callback();
    } catch (const std::exception& e) {
        LogException("OnComplete", e.what());
    } catch (...) {
        LogException("OnComplete", "unknown exception");
    }
}

}  // namespace hole
