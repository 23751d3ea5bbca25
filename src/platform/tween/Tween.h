#pragma once
// Tweens: values that ease from a start to an end over some seconds, owned by a scene object.
//
//     Tween::Move(obj, Vector3::Zero(), 1.0f).SetEase(Ease::Linear).OnComplete([this] { Reload(); });
//     Tween::Kill(obj);                       // stop obj's tweens without completing them
//
// Every tween belongs to a target scene object. It runs in the engine's TweenSystem (see
// TweenSystem.h for when tweens advance), eases with `kDefaultEase` (OutQuad) unless told otherwise,
// reads its start value when it starts (after any delay) and sets its end value exactly when it
// completes. Once its target is destroyed, or marked for destruction, it is dropped without completing.
// Setup (ease, delay, loops, callbacks) goes through the returned TweenHandle. Without a running
// TweenSystem nothing starts: the call logs an error and returns an empty handle.

#include <functional>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace hole {

class SceneObject;

class Tween {
public:
    // --- position ------------------------------------------------------------------------------
    // World position to `to`.
    static TweenHandle Move(SceneObject& target, Vector3 to, float seconds);
    // One world axis; the other two are left to whatever else moves them.
    static TweenHandle MoveX(SceneObject& target, float to, float seconds);
    static TweenHandle MoveY(SceneObject& target, float to, float seconds);
    static TweenHandle MoveZ(SceneObject& target, float to, float seconds);
    // Local position to `to`.
    static TweenHandle MoveLocal(SceneObject& target, Vector3 to, float seconds);

    // --- rotation (Euler angles in degrees, each axis the short way round) -----------------------
    static TweenHandle Rotate(SceneObject& target, Vector3 eulerDegrees, float seconds);
    static TweenHandle RotateLocal(SceneObject& target, Vector3 eulerDegrees, float seconds);

    // --- local scale ---------------------------------------------------------------------------
    static TweenHandle Scale(SceneObject& target, Vector3 to, float seconds);
    // Uniform: every axis to `to`.
    static TweenHandle Scale(SceneObject& target, float to, float seconds);
    // One axis; the other two are kept.
    static TweenHandle ScaleX(SceneObject& target, float to, float seconds);
    static TweenHandle ScaleY(SceneObject& target, float to, float seconds);
    static TweenHandle ScaleZ(SceneObject& target, float to, float seconds);

    // --- any value -----------------------------------------------------------------------------
    // From a fixed `from` to `to`, written through `setter`; `owner` is the object the tween belongs
    // to (killing its tweens or destroying it stops this one).
    static TweenHandle Value(SceneObject& owner, float from, float to, float seconds,
                             std::function<void(float)> setter);
    static TweenHandle Value(SceneObject& owner, Vector2 from, Vector2 to, float seconds,
                             std::function<void(Vector2)> setter);
    static TweenHandle Value(SceneObject& owner, Vector3 from, Vector3 to, float seconds,
                             std::function<void(Vector3)> setter);
    static TweenHandle Value(SceneObject& owner, Color from, Color to, float seconds,
                             std::function<void(Color)> setter);
    // From the getter's value when the tween starts to `to` (colours of materials, anchored positions).
    static TweenHandle To(SceneObject& owner, std::function<float()> getter,
                          std::function<void(float)> setter, float to, float seconds);
    static TweenHandle To(SceneObject& owner, std::function<Vector2()> getter,
                          std::function<void(Vector2)> setter, Vector2 to, float seconds);
    static TweenHandle To(SceneObject& owner, std::function<Vector3()> getter,
                          std::function<void(Vector3)> setter, Vector3 to, float seconds);
    static TweenHandle To(SceneObject& owner, std::function<Color()> getter,
                          std::function<void(Color)> setter, Color to, float seconds);

    // Changes nothing and completes after `seconds` (a timer owned by `owner`).
    static TweenHandle Delay(SceneObject& owner, float seconds);

    // --- control -------------------------------------------------------------------------------
    // Stops every tween of `target`; with `complete` each first jumps to its end and completes.
    // Returns how many were stopped.
    static int Kill(SceneObject& target, bool complete = false);
    // Stops every tween of every object.
    static int KillAll(bool complete = false);
    // `target` has a tween that is running or waiting out its delay.
    static bool IsTweening(const SceneObject& target);
    // Tweens running or waiting, over all objects.
    static int Count();
};

}  // namespace hole
