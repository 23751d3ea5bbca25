#pragma once
// A subsystem the engine drives through the frame: input, physics, tweens, rendering.
//
// The engine knows no subsystem by name; each plugs into the phases of the frame it needs:
//   BeginFrame → (per physics step: FixedUpdate hooks → Simulate) → Start → Update → routines →
//   AfterUpdate → LateUpdate → Render → EndFrame (destructions, then a pending scene switch).

namespace hole {

class Scene;
class SceneObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Start of the frame: poll input.
    virtual void BeginFrame(float /*frameTime*/) {}
    // One physics step, after every FixedUpdate hook of the step.
    virtual void Simulate(float /*step*/) {}
    // After Update hooks and timed routines: tweens.
    virtual void AfterUpdate(float /*frameTime*/) {}
    // Draw the frame and run the GUI pass.
    virtual void Render() {}
    // After deferred destructions, before a scene switch.
    virtual void EndFrame() {}
    // A scene is about to be unloaded (its objects are still there).
    virtual void SceneUnloading(Scene& /*scene*/) {}
    // An object is being removed for good (its components' OnDestroy has run).
    virtual void ObjectRemoved(SceneObject& /*object*/) {}
};

}  // namespace hole
