/*
 * Builds tweens from a getter, a setter and an end value and hands them to the current
 * TweenSystem, which runs them. The position, rotation and scale calls wrap the target's Transform
 * in such a pair, while Value and To take the caller's functions. All of these meet in StartTrack,
 * which checks the preconditions and creates the track; Delay goes to the system directly, having
 * no value to change. The control calls only forward to the system.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenTrack.h"

namespace hole {

namespace {

// A missing system or an empty setter is logged and gives an empty handle, on which chained setup
// calls do nothing, so callers need no check of their own. An empty getter is accepted: the tween
// then starts from the fixed `from`.
template <class T>
TweenHandle StartTrack(SceneObject& target, std::function<T()> getter, std::function<void(T)> setter, T from,
                       T to, float seconds) {
    TweenSystem* system = TweenSystem::Current();
    if (!system) {
        Log::Error("Tween on '" + target.name() + "' not started: the engine has no TweenSystem");
        return {};
    }
    if (!setter) {
        Log::Error("Tween on '" + target.name() + "' not started: no setter");
        return {};
    }
    return system->Start(
        target, std::make_unique<ValueTrack<T>>(std::move(getter), std::move(setter), from, to), seconds);
}

// Transform tweens capture the transform itself: the system calls a track only while its target
// object exists, and a transform lives exactly as long as its object.
template <class T>
TweenHandle TransformTween(SceneObject& target, T to, float seconds, T (*get)(const Transform&),
                           void (*set)(Transform&, T)) {
    Transform* transform = &target.transform();
    // T{} merely fills the `from` slot; the getter supplies the start value when the tween starts.
    return StartTrack<T>(
        target, [transform, get] { return get(*transform); }, [transform, set](T v) { set(*transform, v); },
        T{}, to, seconds);
}

// One axis of a transform vector: the other two axes are read back and left as they are each time,
// so tweens of different axes of the same vector combine.
TweenHandle AxisTween(SceneObject& target, float to, float seconds, Vector3 (Transform::*get)() const,
                      void (Transform::*set)(Vector3), float Vector3::*axis) {
    Transform* transform = &target.transform();
    return StartTrack<float>(
        target, [transform, get, axis] { return (transform->*get)().*axis; },
        [transform, get, set, axis](float v) {
            // The vector is read anew at each write. If it were remembered from the start, MoveX
            // and MoveY on one object would each keep putting the other's axis back to its old
            // value.
            Vector3 value = (transform->*get)();
            value.*axis = v;
            (transform->*set)(value);
        },
        0.0f, to, seconds);
}

// The signed turn from `from` to `to` in (-180, 180].
float ShortTurn(float from, float to) {
    // fmod keeps the sign of its first argument and stays within (-360, 360), so one correction by
    // 360 is enough. From 350 to 10 it gives -340, corrected to 20; from 10 to 350 it gives 340,
    // corrected to -20.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    // The <= turns exactly -180 into 180, so a half turn goes the same way whichever sign it came
    // with.
    if (turn <= -180.0f) turn += 360.0f;
    return turn;
}

// The start angles, shifted by whole turns so that easing toward `to` takes the short way round.
Vector3 ShortStart(Vector3 current, Vector3 to) {
    // The start is shifted and not the end, so the tween still finishes on the very angles asked
    // for. From 350 to 10 the turn is 20, so the start becomes -10 and the angle runs from -10 to
    // 10. Whole turns vanish: from 0 to 720 the turn is 0 and nothing rotates.
    return {to.x - ShortTurn(current.x, to.x), to.y - ShortTurn(current.y, to.y),
            to.z - ShortTurn(current.z, to.z)};
}

}  // namespace

// --- position -----------------------------------------------------------------------------------

TweenHandle Tween::Move(SceneObject& target, Vector3 to, float seconds) {
    // Vector3 is spelled out because the lambdas convert to function pointers only when T does not
    // have to be deduced from them.
    return TransformTween<Vector3>(
        target, to, seconds, [](const Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

TweenHandle Tween::MoveX(SceneObject& target, float to, float seconds) {
    return AxisTween(target, to, seconds, &Transform::position, &Transform::SetPosition, &Vector3::x);
}

TweenHandle Tween::MoveY(SceneObject& target, float to, float seconds) {
    return AxisTween(target, to, seconds, &Transform::position, &Transform::SetPosition, &Vector3::y);
}

TweenHandle Tween::MoveZ(SceneObject& target, float to, float seconds) {
    return AxisTween(target, to, seconds, &Transform::position, &Transform::SetPosition, &Vector3::z);
}

TweenHandle Tween::MoveLocal(SceneObject& target, Vector3 to, float seconds) {
    return TransformTween<Vector3>(
        target, to, seconds, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

// --- rotation -----------------------------------------------------------------------------------

TweenHandle Tween::Rotate(SceneObject& target, Vector3 eulerDegrees, float seconds) {
    Transform* transform = &target.transform();
    // The getter holds the target angles so that the short way is worked out from the rotation at
    // the tween's real start, after any delay, not from the one at this call.
    return StartTrack<Vector3>(
        target, [transform, eulerDegrees] { return ShortStart(transform->eulerAngles(), eulerDegrees); },
        [transform](Vector3 v) { transform->SetEulerAngles(v); }, Vector3{}, eulerDegrees, seconds);
}

TweenHandle Tween::RotateLocal(SceneObject& target, Vector3 eulerDegrees, float seconds) {
    Transform* transform = &target.transform();
    return StartTrack<Vector3>(
        target, [transform, eulerDegrees] { return ShortStart(transform->localEulerAngles(), eulerDegrees); },
        [transform](Vector3 v) { transform->SetLocalEulerAngles(v); }, Vector3{}, eulerDegrees, seconds);
}

// --- local scale --------------------------------------------------------------------------------

TweenHandle Tween::Scale(SceneObject& target, Vector3 to, float seconds) {
    return TransformTween<Vector3>(
        target, to, seconds, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

TweenHandle Tween::Scale(SceneObject& target, float to, float seconds) {
    // The explicit Vector3 selects the vector overload; passing the float on would call this
    // function again without end.
    return Scale(target, Vector3(to, to, to), seconds);
}

TweenHandle Tween::ScaleX(SceneObject& target, float to, float seconds) {
    return AxisTween(target, to, seconds, &Transform::localScale, &Transform::SetLocalScale, &Vector3::x);
}

TweenHandle Tween::ScaleY(SceneObject& target, float to, float seconds) {
    return AxisTween(target, to, seconds, &Transform::localScale, &Transform::SetLocalScale, &Vector3::y);
}

TweenHandle Tween::ScaleZ(SceneObject& target, float to, float seconds) {
    return AxisTween(target, to, seconds, &Transform::localScale, &Transform::SetLocalScale, &Vector3::z);
}

// --- any value ----------------------------------------------------------------------------------

TweenHandle Tween::Value(SceneObject& owner, float from, float to, float seconds,
                         std::function<void(float)> setter) {
    // The null getter marks the start as fixed: `from` holds even if the value has changed by the
    // time a delay is over.
    return StartTrack<float>(owner, nullptr, std::move(setter), from, to, seconds);
}
TweenHandle Tween::Value(SceneObject& owner, Vector2 from, Vector2 to, float seconds,
                         std::function<void(Vector2)> setter) {
    return StartTrack<Vector2>(owner, nullptr, std::move(setter), from, to, seconds);
}
TweenHandle Tween::Value(SceneObject& owner, Vector3 from, Vector3 to, float seconds,
                         std::function<void(Vector3)> setter) {
    return StartTrack<Vector3>(owner, nullptr, std::move(setter), from, to, seconds);
}
TweenHandle Tween::Value(SceneObject& owner, Color from, Color to, float seconds,
                         std::function<void(Color)> setter) {
    return StartTrack<Color>(owner, nullptr, std::move(setter), from, to, seconds);
}

TweenHandle Tween::To(SceneObject& owner, std::function<float()> getter, std::function<void(float)> setter,
                      float to, float seconds) {
    // `to` is passed twice only to fill the `from` slot; the getter supplies the real start.
    return StartTrack<float>(owner, std::move(getter), std::move(setter), to, to, seconds);
}
TweenHandle Tween::To(SceneObject& owner, std::function<Vector2()> getter,
                      std::function<void(Vector2)> setter, Vector2 to, float seconds) {
    return StartTrack<Vector2>(owner, std::move(getter), std::move(setter), to, to, seconds);
}
TweenHandle Tween::To(SceneObject& owner, std::function<Vector3()> getter,
                      std::function<void(Vector3)> setter, Vector3 to, float seconds) {
    return StartTrack<Vector3>(owner, std::move(getter), std::move(setter), to, to, seconds);
}
TweenHandle Tween::To(SceneObject& owner, std::function<Color()> getter, std::function<void(Color)> setter,
                      Color to, float seconds) {
    return StartTrack<Color>(owner, std::move(getter), std::move(setter), to, to, seconds);
}

// Bypasses StartTrack, whose setter check would refuse it. With a null track, TweenState writes no
// value but still counts time and loops and runs the callbacks, so OnComplete on the returned
// handle serves as the timer's signal.
TweenHandle Tween::Delay(SceneObject& owner, float seconds) {
    TweenSystem* system = TweenSystem::Current();
    if (!system) {
        Log::Error("Tween on '" + owner.name() + "' not started: the engine has no TweenSystem");
        return {};
    }
    return system->Start(owner, nullptr, seconds);
}

// --- control ------------------------------------------------------------------------------------

int Tween::Kill(SceneObject& target, bool complete) {
    // Nothing is logged here, unlike in the starting calls: without a system there are no tweens
    // to stop, so 0 is a true answer.
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Kill(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillAll(complete) : 0;
}

bool Tween::IsTweening(const SceneObject& target) {
    TweenSystem* system = TweenSystem::Current();
    return system && system->IsTweening(target);
}

int Tween::Count() {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Count() : 0;
}

}  // namespace hole
