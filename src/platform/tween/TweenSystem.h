#pragma once
// The engine system that runs every tween, once per frame after Update hooks and timed routines.
//
// The app adds it once: `engine.AddSystem(std::make_unique<TweenSystem>())`; game code starts tweens
// through Tween.h. Rules:
// - A tween never advances in the frame it was started in (like a timed routine); a tween started
//   before the first frame advances in the first.
// - It advances by the frame time (or the unscaled one), whether its target is active or not.
// - A tween whose target (or linked component) is destroyed, or only marked for destruction, is
//   dropped silently: no more values, no completion.
// - Callbacks may start, kill and complete tweens and destroy objects; what they throw is logged on
//   the error channel and the frame goes on.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/tween/TweenHandle.h"

namespace hole {

class SceneObject;
class TweenTrack;
struct TweenState;

class TweenSystem : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The tween system of the running engine, or nullptr when there is no engine or no such system.
    static TweenSystem* Current();

    // Starts a tween of `track` on `target` over `seconds` (a negative or non-finite length counts as
    // 0, with a warning). A null track makes a pure delay.
    TweenHandle Start(SceneObject& target, std::unique_ptr<TweenTrack> track, float seconds);

    // Stops every tween of `target` (with `complete`, each jumps to its end and completes first).
    // Returns how many were stopped.
    int Kill(const SceneObject& target, bool complete = false);
    // Stops every tween.
    int KillAll(bool complete = false);
    bool IsTweening(const SceneObject& target) const;
    // Tweens still running (or waiting out their delays).
    int Count() const;

    // --- engine phases --------------------------------------------------------------------------
    void AfterUpdate(float frameTime) override;
    void EndFrame() override;
    void ObjectRemoved(SceneObject& object) override;

private:
    // Stops the tweens of `target`, or every tween when it is none (Kill and KillAll).
    int Stop(const SceneObject* target, bool complete);
    // Drops finished tweens; never while the list is being walked (walks nest through callbacks).
    void Sweep();

    std::vector<std::shared_ptr<TweenState>> tweens_;
    int walking_ = 0;
};

}  // namespace hole
