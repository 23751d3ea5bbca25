#pragma once
// The base of every behaviour: a component lives on one scene object and receives the engine's hooks.
//
// Hook order (see docs/ARCHITECTURE.md): Awake and OnEnable when created (object by object in scene
// order); Start once, before the first FixedUpdate or Update, and only while enabled; then each frame
// FixedUpdate (per physics step), Update, LateUpdate; OnDisable and OnDestroy at the end. An exception
// escaping a hook is caught and logged; the frame goes on.

#include <cstddef>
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

// The hooks the engine calls every frame or pass from a list of the components that have them.
enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate, OnGUI, Count };
inline constexpr std::size_t kFrameHookCount = static_cast<std::size_t>(FrameHook::Count);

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
    // FixedUpdate, Update, LateUpdate and OnGUI that a type leaves as they are here are called once
    // and then no more: the base marks itself as run and the engine drops the component from that
    // hook's list, so objects without the hook cost a frame nothing. An override never calls these.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { MarkBaseHook(FrameHook::FixedUpdate); }
    virtual void Update() { MarkBaseHook(FrameHook::Update); }
    virtual void LateUpdate() { MarkBaseHook(FrameHook::LateUpdate); }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // The immediate-mode GUI pass (Dear ImGui is current while it runs).
    virtual void OnGUI() { MarkBaseHook(FrameHook::OnGUI); }
    // Designer overlays, drawn only while overlays are switched on.
    virtual void OnDrawGizmos() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class SceneObject;
    friend class Engine;

    static constexpr std::uint8_t HookBit(FrameHook hook) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(hook));
    }
    void MarkBaseHook(FrameHook hook) { baseHooks_ |= HookBit(hook); }

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::size_t registryIndex_ = 0;                // position in the engine's component list
    std::size_t startSlot_ = 0;                    // position in the engine's list of pending starts
    std::uint8_t baseHooks_ = 0;                   // frame hooks found to be the base's (see MarkBaseHook)
    std::size_t hookSlots_[kFrameHookCount] = {};  // positions in the engine's hook lists
};

}  // namespace hole

// Component lookups on the owner need the whole SceneObject.
#include "platform/core/SceneObject.h"
