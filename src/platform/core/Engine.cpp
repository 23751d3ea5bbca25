/*
 * Runs the frame loop and controls when objects and components come alive and are freed.
 * Components sit in one creation-order list and in one list per frame hook; removal only nulls
 * their slots, so walks in progress keep valid indexes until CompactComponents closes the gaps.
 * Destroy marks its targets at once, but ProcessDestructions runs their last hooks and frees them
 * at the end of the frame. Start hooks go through a queue that is emptied before each physics step
 * and before Update.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hole {

Engine::Engine(EngineConfig config) : config_(config), sceneManager_(*this) {
    assert(current_ == nullptr && "one engine at a time");
    current_ = this;
    activeScene_ = std::make_unique<Scene>(*this, "Untitled", -1);
    persistentScene_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    // These are static values that would otherwise carry over from an earlier engine.
    Time::deltaTime_ = 0.0f;
    Time::fixedDeltaTime_ = config_.fixedDeltaTime;
    Time::time_ = 0.0;
    Time::realtime_ = 0.0;
    Time::frameCount_ = 0;
    Time::inFixedStep_ = false;
}

Engine::~Engine() {
    sceneManager_.JoinWorkers();
    // Scenes go while the systems still exist, because unloading notifies them, and `current_` is
    // cleared last because hooks run here may call Engine::Get().
    UnloadScene(*activeScene_);
    UnloadScene(*persistentScene_);
    routines_.Clear();
    activeScene_.reset();
    persistentScene_.reset();
    systems_.clear();
    current_ = nullptr;
}

Engine& Engine::Get() {
    assert(current_ && "no engine is running");
    return *current_;
}

void Engine::LogHookException(Component& component, const char* hook, const char* what) {
    Log::Error("Exception in " + component.TypeName() + "." + hook + " on '" + component.gameObject().name() +
               "': " + what);
}

std::size_t Engine::componentCount() const {
    // Slots nulled since the last compaction are not counted.
    return static_cast<std::size_t>(
        std::count_if(components_.begin(), components_.end(), [](Component* c) { return c; }));
}

std::size_t Engine::ComponentsWithHook(FrameHook hook) const {
    const auto& list = hookLists_[static_cast<std::size_t>(hook)];
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](Component* c) { return c; }));
}

// --- frame --------------------------------------------------------------------------------------

void Engine::Frame(float frameTime) {
    // The negated test also turns NaN into 0, since every comparison with NaN is false.
    if (!(frameTime >= 0.0f)) frameTime = 0.0f;
    frameTime = std::min(frameTime, config_.maximumDeltaTime);
    ++Time::frameCount_;
    Time::deltaTime_ = frameTime;
    Time::realtime_ += frameTime;

    for (auto& entry : systems_) entry.system->BeginFrame(frameTime);

    RunPhysicsSteps(frameTime);
    // RunPhysicsSteps puts the clock back to the frame's start, so the frame time is added exactly
    // once.
    Time::time_ += frameTime;

    // Needed even after the physics steps: a short frame may run no step, and a step may queue new
    // components.
    RunPendingStarts();
    RunHook(FrameHook::Update, &Component::Update, "Update");
    routines_.Tick(Time::time_);
    for (auto& entry : systems_) entry.system->AfterUpdate(frameTime);
    RunHook(FrameHook::LateUpdate, &Component::LateUpdate, "LateUpdate");
    for (auto& entry : systems_) entry.system->Render();

    // Removal comes before the scene switch, and compaction last, when the hook passes of this
    // frame are over.
    ProcessDestructions();
    for (auto& entry : systems_) entry.system->EndFrame();
    sceneManager_.ProcessEndOfFrame();
    CompactComponents();
}

void Engine::RunPhysicsSteps(float frameTime) {
    const double step = config_.fixedDeltaTime;
    // Time too short for a step is carried over. With 1/60 s frames and 0.02 s steps, the first
    // frame runs none and leaves about 0.0167; the second reaches 0.0333, runs one and leaves
    // 0.0133.
    accumulator_ += frameTime;
    // Enough steps to catch up the longest allowed frame, no more.
    const int maxSteps = static_cast<int>(std::ceil(config_.maximumDeltaTime / config_.fixedDeltaTime));
    // With the default config the limit is ceil(0.3333 / 0.02) = 17 steps.
    int steps = 0;
    const double frameStart = Time::time_;
    double stepTime = frameStart;
    // A small tolerance keeps 1/60 s frames from losing a step to rounding.
    while (accumulator_ + 1e-9 >= step && steps < maxSteps) {
        accumulator_ -= step;
        ++steps;
        Time::inFixedStep_ = true;
        stepTime += step;
        // During a step the clock shows that step's own time: from a frame start of 1.00 the steps
        // see 1.02, then 1.04.
        Time::time_ = stepTime;
        RunPendingStarts();
        RunHook(FrameHook::FixedUpdate, &Component::FixedUpdate, "FixedUpdate");
        for (auto& entry : systems_) entry.system->Simulate(static_cast<float>(step));
        Time::inFixedStep_ = false;
    }
    // At the limit, whole steps still owed are dropped but the fraction stays, so 0.05 left over
    // becomes 0.01.
    if (steps == maxSteps && accumulator_ >= step) accumulator_ = std::fmod(accumulator_, step);
    Time::time_ = frameStart;
}

// The member pointer call still dispatches virtually. When it lands in the base version, that
// marks the component and ForEachWithHook drops it from the list.
void Engine::RunHook(FrameHook which, void (Component::*hook)(), const char* name) {
    // Components added during the walk have not started; they are skipped by the started test.
    ForEachWithHook(which, name, [&](Component& c) { (c.*hook)(); });
}

void Engine::DropFromHook(Component& component, FrameHook hook) {
    const std::size_t h = static_cast<std::size_t>(hook);
    std::vector<Component*>& list = hookLists_[h];
    // The slot must still hold this component; a repeated drop therefore changes nothing.
    if (component.hookSlots_[h] < list.size() && list[component.hookSlots_[h]] == &component) {
        list[component.hookSlots_[h]] = nullptr;
        componentsDirty_ = true;
    }
}

void Engine::QueueStart(Component& component) {
    if (component.started_ || component.startQueued_) return;
    component.startQueued_ = true;
    // Unregister uses this index to null the entry if the component is freed while queued.
    component.startSlot_ = pendingStarts_.size();
    pendingStarts_.push_back(&component);
}

void Engine::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        // Start hooks that create or enable components push to the other vector, so the batch
        // being walked does not grow. The outer loop then runs those newcomers in the same call.
        runningStarts_.swap(pendingStarts_);
        // A Start hook may free a later component of the batch: Unregister nulls its entry.
        for (std::size_t i = 0; i < runningStarts_.size(); ++i) {
            Component* c = runningStarts_[i];
            if (!c) continue;
            // Cleared before the checks, so that a component skipped here can be queued again
            // later.
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_) continue;
            // A component disabled before it starts waits until it is enabled again.
            if (!c->isActiveAndEnabled()) continue;
            // Set before the call, so a Start that throws is logged and not run again.
            c->started_ = true;
            SafeCall(*c, "Start", [&] { c->Start(); });
        }
        runningStarts_.clear();
    }
}

// Must run before the component is freed, or the engine's lists would keep a dangling pointer.
// Each stored index is checked against the list before its slot is nulled.
void Engine::Unregister(Component& component) {
    if (component.registryIndex_ < components_.size() &&
        components_[component.registryIndex_] == &component) {
        components_[component.registryIndex_] = nullptr;
        componentsDirty_ = true;
    }
    for (std::size_t h = 0; h < kFrameHookCount; ++h) DropFromHook(component, static_cast<FrameHook>(h));
    if (component.startQueued_) {
        // The slot is in whichever list holds the component now (pending, or the batch running).
        for (std::vector<Component*>* list : {&pendingStarts_, &runningStarts_}) {
            if (component.startSlot_ < list->size() && (*list)[component.startSlot_] == &component) {
                (*list)[component.startSlot_] = nullptr;
            }
        }
        component.startQueued_ = false;
    }
}

// --- objects ------------------------------------------------------------------------------------

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
    // A child is created in its parent's scene, so one made under a persistent object persists
    // too.
    Scene& scene = parent ? parent->gameObject().scene() : *activeScene_;
    SceneObject* object = scene.NewObject(std::move(name), parent);
    ActivateCreated({object});
    return object;
}

void Engine::ActivateCreated(const std::vector<SceneObject*>& created) {
    // Flags are set for the whole batch before any hook runs, so an Awake can reach later objects
    // that already have their active state.
    for (SceneObject* object : created) object->constructed_ = true;
    for (SceneObject* object : created) {
        // Reads the parent's computed state, so parents in the batch must come before their
        // children.
        const Transform* parent = object->transform().parent();
        const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
        object->activeInHierarchy_ = object->activeSelf_ && parentActive && !object->destroyed_;
    }
    // Hooks run object by object, in creation order; a hook that deactivates or destroys a later
    // object is respected.
    for (SceneObject* object : created) {
        if (!object->activeInHierarchy_ || object->destroyed_) continue;
        // Walks by index and rereads the size, because a hook may add components and invalidate
        // iterators.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component* c = object->components_[i].get();
            if (c->destroyed_ || !object->activeInHierarchy_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                SafeCall(*c, "Awake", [&] { c->Awake(); });
            }
            // Checked again after Awake, which may have disabled or destroyed the component, or
            // toggled it so that SetEnabled already delivered OnEnable.
            if (c->enabled_ && !c->enableDelivered_ && object->activeInHierarchy_ && !c->destroyed_) {
                c->enableDelivered_ = true;
                SafeCall(*c, "OnEnable", [&] { c->OnEnable(); });
                QueueStart(*c);
            }
        }
    }
}

SceneObject* Engine::Find(std::string_view name) const {
    // The active scene is searched first and wins when both hold the name.
    for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (const auto& object : scene->objects_) {
            if (!object->destroyed_ && object->activeInHierarchy_ && object->name() == name)
                return object.get();
        }
    }
    return nullptr;
}

namespace {
// Collects depth first with each parent before its children; RemoveTrees relies on this when it
// frees in reverse.
void MarkTree(SceneObject& object, std::vector<SceneObject*>& marked) {
    marked.push_back(&object);
    for (Transform* child : object.transform().children()) MarkTree(child->gameObject(), marked);
}
}  // namespace

void Engine::Destroy(SceneObject* object) {
    if (!object || object->destroyed_) return;
    std::vector<SceneObject*> tree;
    MarkTree(*object, tree);
    // The whole subtree is marked now, so later Destroy calls on a descendant do nothing. Only the
    // top object is queued, because removal collects the subtree again.
    for (SceneObject* o : tree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) c->destroyed_ = true;
    }
    pendingObjectDestroys_.push_back(Ref<SceneObject>(object));
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    pendingComponentDestroys_.push_back(Ref<Component>(component));
}

void Engine::DestroyImmediate(SceneObject* object) {
    // Unlike Destroy, this does not stop at an object already marked, so one waiting for the end
    // of the frame can be removed early.
    if (!object) return;
    std::vector<SceneObject*> tree;
    MarkTree(*object, tree);
    for (SceneObject* o : tree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) c->destroyed_ = true;
    }
    RemoveNow(*object);
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Passing a child moves its entire hierarchy, starting from the root.
    SceneObject& root = object->transform().root().gameObject();
    root.scene().MoveTree(root, *persistentScene_);
}

void Engine::ProcessDestructions() {
    // Destruction hooks may destroy more; loop until nothing is left.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        std::vector<Ref<Component>> components;
        // Swapped into a local list, so hooks can queue more destructions without disturbing this
        // loop; the outer loop picks those up.
        components.swap(pendingComponentDestroys_);
        for (auto& ref : components) {
            // An entry whose target was freed in the meantime yields null and is skipped.
            if (Component* c = ref.get()) RemoveComponentNow(*c);
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(pendingObjectDestroys_);
        for (auto& ref : objects) {
            if (SceneObject* o = ref.get()) RemoveNow(*o);
        }
    }
}

void Engine::RemoveComponentNow(Component& component) {
    SceneObject& owner = component.gameObject();
    if (component.enableDelivered_) {
        component.enableDelivered_ = false;
        SafeCall(component, "OnDisable", [&] { component.OnDisable(); });
    }
    // A component that never received Awake gets no OnDestroy either.
    if (component.awoken_) SafeCall(component, "OnDestroy", [&] { component.OnDestroy(); });
    // Routines and list entries must go before the erase below, after which `component` is a
    // dangling reference.
    routines_.StopAll(component);
    Unregister(component);
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& owned) { return owned.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Engine::RemoveNow(SceneObject& object) {
    RemoveTrees({&object}, nullptr);
}

// Each stage covers all the trees before the next begins: OnDisable, OnDestroy, unregistering,
// then freeing. Hooks can therefore still reach any object of the trees.
void Engine::RemoveTrees(const std::vector<SceneObject*>& roots, Scene* wholeScene) {
    std::vector<SceneObject*> all;
    for (SceneObject* root : roots) MarkTree(*root, all);
    for (SceneObject* o : all) {
        for (auto& c : o->components_) {
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                SafeCall(*c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    for (SceneObject* o : all) {
        for (auto& c : o->components_) {
            if (c->awoken_) SafeCall(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    for (SceneObject* o : all) {
        // Systems hear of the removal while the object and its components still exist.
        for (auto& entry : systems_) entry.system->ObjectRemoved(*o);
        for (auto& c : o->components_) {
            routines_.StopAll(*c);
            Unregister(*c);
        }
    }
    if (wholeScene) {
        // Links are cut first, so no transform points at a freed relative while the scene's
        // objects are cleared together.
        for (SceneObject* o : all) {
            o->transform_.children_.clear();
            o->transform_.parent_ = nullptr;
        }
        wholeScene->roots_.clear();
        wholeScene->objects_.clear();
        return;
    }
    // A surviving parent must drop its pointer to the removed root.
    for (SceneObject* root : roots) root->transform().DetachFromParent();
    // Free children first so that no transform points at a freed parent.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        SceneObject* o = *it;
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
        o->scene().Erase(*o);
    }
}

void Engine::CompactComponents() {
    if (!componentsDirty_) return;
    // Removal keeps the remaining order, so creation order holds. Indexes must then be renumbered
    // because Unregister finds slots by them: in [A, null, C], C moves from 2 to 1.
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    for (std::size_t h = 0; h < kFrameHookCount; ++h) {
        std::vector<Component*>& list = hookLists_[h];
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->hookSlots_[h] = i;
    }
    componentsDirty_ = false;
}

void Engine::UnloadScene(Scene& scene) {
    for (auto& entry : systems_) entry.system->SceneUnloading(scene);
    // A copy, since removal empties the scene's own root list.
    const std::vector<SceneObject*> roots = scene.rootObjects();
    for (SceneObject* root : roots) {
        std::vector<SceneObject*> tree;
        MarkTree(*root, tree);
        for (SceneObject* o : tree) {
            // Everything is marked before the first hook runs, so hooks cannot start routines on
            // these components or queue the objects for destruction again.
            o->destroyed_ = true;
            for (auto& c : o->components_) c->destroyed_ = true;
        }
    }
    RemoveTrees(roots, &scene);
    CompactComponents();
}

void Engine::ReplaceActiveScene(const std::string& name, int buildIndex, SceneSource& source,
                                std::string& error) {
    // Only the active scene is unloaded; objects in the persistent scene stay.
    UnloadScene(*activeScene_);
    // A new scene starts its physics steps in phase with its first frame, so that a scene plays
    // out the same whatever the frames before it were (a level reached from the loading screen
    // or loaded directly, after a long or short load).
    accumulator_ = 0.0;
    activeScene_ = std::make_unique<Scene>(*this, name, buildIndex);
    std::vector<SceneObject*> created;
    // Creation hooks wait for ActivateCreated below, which runs only on success. After a failure
    // the new scene stays active, with its root objects removed.
    if (!source.Populate(*activeScene_, created, error)) {
        // Nothing of a broken scene is kept half-built.
        for (SceneObject* root : std::vector<SceneObject*>(activeScene_->rootObjects())) RemoveNow(*root);
        CompactComponents();
        return;
    }
    ActivateCreated(created);
}

}  // namespace hole
