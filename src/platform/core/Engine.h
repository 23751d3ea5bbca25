#pragma once
// The engine: owns the scenes, the subsystems and the frame loop.
//
// One frame: BeginFrame of every system (input) → physics steps (fixed 0.02 s with an accumulator
// and bounded catch-up; each step runs pending Start hooks, every FixedUpdate hook, then the systems'
// Simulate) → pending Start hooks → Update hooks → timed routines → systems' AfterUpdate (tweens) →
// LateUpdate hooks → systems' Render (drawing, GUI pass) → end of frame: deferred destructions, then
// a pending scene switch. The frame time is capped at a third of a second.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

namespace hole {

struct EngineConfig {
    // Headless runs use a simulated clock advancing this much per frame.
    float simulatedFrameTime = 1.0f / 60.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Game code reaches the engine through this.
    static Engine& Get();
    static Engine* TryGet() { return current_; }

    // --- systems --------------------------------------------------------------------------------
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back({std::type_index(typeid(T)), std::move(system)});
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& entry : systems_) {
            if (auto* typed = dynamic_cast<T*>(entry.system.get())) return typed;
        }
        return nullptr;
    }

    // --- frames ---------------------------------------------------------------------------------
    // Runs one frame of `frameTime` seconds (capped).
    void Frame(float frameTime);
    // Runs one frame of the simulated clock.
    void Step() { Frame(config_.simulatedFrameTime); }
    const EngineConfig& config() const { return config_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- scenes ---------------------------------------------------------------------------------
    Scene& activeScene() { return *activeScene_; }
    // Objects marked to survive scene loads live here.
    Scene& persistentScene() { return *persistentScene_; }
    SceneManager& scenes() { return sceneManager_; }

    // --- objects --------------------------------------------------------------------------------
    // Creates an empty, active object in the active scene (or under `parent`).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Marks the object and its descendants; they are removed at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Removes at once, running OnDisable/OnDestroy now.
    void DestroyImmediate(SceneObject* object);
    // Moves a root object (with its subtree) into the persistent scene.
    void DontDestroyOnLoad(SceneObject* object);

    // Runs creation and enable hooks for freshly built objects (loader and copies), in order.
    void ActivateCreated(const std::vector<SceneObject*>& created);

    // Every live component of type T in creation order (active ones unless asked).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : components_) {
            if (!c || c->IsDestroyed()) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
        }
        return found;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (!c || c->IsDestroyed()) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (auto* typed = dynamic_cast<T*>(c)) return typed;
        }
        return nullptr;
    }
    // The first active, not destroyed object with this name in any loaded scene.
    SceneObject* Find(std::string_view name) const;

    RoutineScheduler& routines() { return routines_; }
    std::size_t componentCount() const;
    // How many components are still listed for a frame hook (those without it leave after one pass).
    std::size_t ComponentsWithHook(FrameHook hook) const;

    // --- used by scene objects, components and the scene manager ----------------------------------
    void RegisterComponent(Component& component) {
        component.registryIndex_ = components_.size();
        components_.push_back(&component);
        for (std::size_t h = 0; h < kFrameHookCount; ++h) {
            component.hookSlots_[h] = hookLists_[h].size();
            hookLists_[h].push_back(&component);
        }
    }
    // Calls `call(component)` for every started, active and enabled component that has `hook`, in
    // creation order; components added meanwhile wait for the next pass. What `call` throws is caught
    // and logged under `name`.
    template <class F>
    void ForEachWithHook(FrameHook hook, const char* name, F&& call) {
        std::vector<Component*>& list = hookLists_[static_cast<std::size_t>(hook)];
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
            SafeCall(*c, name, [&] { call(*c); });
            // A hook that destroyed its own component at once has left the list already.
            if (i < list.size() && list[i] == c && (c->baseHooks_ & Component::HookBit(hook)))
                DropFromHook(*c, hook);
        }
    }
    void QueueStart(Component& component);
    void RunPendingStarts();
    void ReplaceActiveScene(const std::string& name, int buildIndex, SceneSource& source, std::string& error);
    // Invokes a hook, catching and logging what escapes it.
    template <class F>
    static void SafeCall(Component& component, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            LogHookException(component, hook, e.what());
        } catch (...) {
            LogHookException(component, hook, "unknown exception");
        }
    }

private:
    static void LogHookException(Component& component, const char* hook, const char* what);
    void RunPhysicsSteps(float frameTime);
    void RunHook(FrameHook which, void (Component::*hook)(), const char* name);
    void ProcessDestructions();
    // Runs OnDisable/OnDestroy for the subtrees and frees them; `wholeScene` frees every object of
    // that scene at once.
    void RemoveNow(SceneObject& object);
    void RemoveTrees(const std::vector<SceneObject*>& roots, Scene* wholeScene);
    // Takes a component out of the frame's lists (it is about to be freed).
    void Unregister(Component& component);
    void RemoveComponentNow(Component& component);
    void CompactComponents();
    void UnloadScene(Scene& scene);

    static inline Engine* current_ = nullptr;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };

    EngineConfig config_;
    std::vector<SystemEntry> systems_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    SceneManager sceneManager_;
    RoutineScheduler routines_;
    std::vector<Component*> components_;  // creation order; nullptr where removed
    // Per frame hook, the components that may have it, in creation order; nullptr where removed.
    std::vector<Component*> hookLists_[kFrameHookCount];
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> runningStarts_;
    std::vector<Ref<SceneObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    double accumulator_ = 0.0;
    bool quitRequested_ = false;
    bool componentsDirty_ = false;

    void DropFromHook(Component& component, FrameHook hook);
};

// Shorthands for game code.
inline void Destroy(SceneObject* object) {
    Engine::Get().Destroy(object);
}
inline void Destroy(Component* component) {
    Engine::Get().Destroy(component);
}
inline void DestroyImmediate(SceneObject* object) {
    Engine::Get().DestroyImmediate(object);
}
inline void DontDestroyOnLoad(SceneObject* object) {
    Engine::Get().DontDestroyOnLoad(object);
}

}  // namespace hole
