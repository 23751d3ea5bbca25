#pragma once
// One running tween: its target, timing, loops, callbacks and track. Internal to the tween module.
//
// Time is counted in double so that a tween of N frames' length completes on frame N: a 1-second tween
// at 60 frames a second sums sixty float frame times, which lands a hair off 1.0 either way.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTrack.h"

namespace hole {

class SceneObject;
class Component;

struct TweenState {
    TweenState(SceneObject& target, std::unique_ptr<TweenTrack> track, double duration, int createdFrame);

    // Not finished, and the target (and link, if any) exist and are not marked destroyed.
    bool Runnable() const;
    // Advances by `dt` seconds: delay, value, loops, callbacks. Exceptions are caught and logged.
    void Advance(double dt);
    // Jumps to the end as if every loop had played, then runs OnComplete.
    void Complete();
    // Stops without completing.
    void Kill() {
        finished = true;
        killed = true;
    }

    Ref<SceneObject> target;
    Ref<Component> link;
    bool linked = false;
    std::unique_ptr<TweenTrack> track;  // none for a pure delay
    double duration;
    double delay = 0.0;
    double delayElapsed = 0.0;
    double elapsed = 0.0;  // within the current cycle
    Ease ease = kDefaultEase;
    int loops = 1;  // negative: forever
    LoopType loopType = LoopType::Restart;
    int cyclesDone = 0;
    int createdFrame;
    bool reversed = false;  // the current cycle plays backwards (yoyo)
    bool started = false;
    bool finished = false;
    bool killed = false;
    bool snapping = false;
    bool unscaled = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

private:
    void ApplyProgress(double progress);
    // Sets the end value, runs OnUpdate and OnComplete.
    void FinishCycles();
    void RunUpdate();
    void RunComplete();
    void LogException(const char* where, const char* what) const;
};

}  // namespace hole
