#pragma once
// The base of every behaviour: a component lives on one scene object and receives the engine's hooks.
//
// Hook order (see docs/ARCHITECTURE.md): Awake and OnEnable when created (object by object in scene
// order); Start once, before the first FixedUpdate or Update, and only while enabled; then each frame
// FixedUpdate (per physics step), Update, LateUpdate; OnDisable and OnDestroy at the end. An exception
// escaping a hook is caught and logged; the frame goes on.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace hole {

class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component : public RefTarget {
public:
    Component() = default;
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    // Enabling or disabling runs OnEnable/OnDisable when the object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    bool HasStarted() const { return started_; }

    // The registered type name (or the C++ name when the type is not registered).
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // --- timed routines -------------------------------------------------------------------------
    // Runs the routine up to its first wait now; it then resumes after the frame's Update hooks.
    // It ends with this component (destroyed, or its object deactivated).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- hooks ----------------------------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // The immediate-mode GUI pass (Dear ImGui is current while it runs).
    virtual void OnGUI() {}
    // Designer overlays, drawn only while overlays are switched on.
    virtual void OnDrawGizmos() {}
    // More overlays, drawn only for the components of the selected object (after every OnDrawGizmos).
    virtual void OnDrawGizmosSelected() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::size_t registryIndex_ = 0;  // position in the engine's component list
    std::size_t startSlot_ = 0;      // position in the engine's list of pending starts
};

}  // namespace hole

// Component lookups on the owner need the whole SceneObject.
#include "platform/core/SceneObject.h"
