/*
 * Implements an object's activity state, its component hooks and its layer changes. An object is
 * active when its own flag is set, its parent is active and it isn't destroyed; RefreshActivity
 * works this out, caches it in activeInHierarchy_ and carries it down the tree. Attach and
 * RefreshActivity share the awoken_ and enableDelivered_ flags of each component, which keep Awake
 * from running twice and pair each OnDisable with an earlier OnEnable. Until constructed_ is set,
 * no hooks run from here.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace hole {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go first, while the object they point at still exists.
    components_.clear();
}

namespace {
struct LayerObserverEntry {
    SceneObject::LayerObserver observer;
    void* context;
};
// Shared by the objects of all scenes. Observers must not add or remove entries while SetLayer is
// calling them, as that would invalidate its loop.
std::vector<LayerObserverEntry> g_layerObservers;
}  // namespace

void SceneObject::SetLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    // Compares the clamped value, so SetLayer(40) on an object in layer 31 tells no one.
    if (clamped == layer_) return;
    layer_ = clamped;
    for (const LayerObserverEntry& entry : g_layerObservers) entry.observer(*this, entry.context);
}

void SceneObject::AddLayerObserver(LayerObserver observer, void* context) {
    g_layerObservers.push_back({observer, context});
}

void SceneObject::RemoveLayerObserver(LayerObserver observer, void* context) {
    // An entry is matched by function and context together, so one function can serve several
    // contexts; a pair added twice is removed twice.
    std::erase_if(g_layerObservers, [&](const LayerObserverEntry& e) {
        return e.observer == observer && e.context == context;
    });
}

SceneObject* SceneObject::parentObject() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

int SceneObject::RootIndex() const {
    const auto& roots = scene_->rootObjects();
    // An object that isn't a root gives the number of roots, one past the last valid index.
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, bool runHooks) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    Engine& engine = scene_->engine();
    engine.RegisterComponent(*c);
    if (runHooks && constructed_ && activeInHierarchy_ && !destroyed_) {
        // Set before the call, so a hook that toggles the object's activity can't cause a second
        // Awake.
        c->awoken_ = true;
        Engine::SafeCall(*c, "Awake", [&] { c->Awake(); });
        // Checked again because Awake may have disabled or destroyed the component, switched the
        // object off, or already led to its OnEnable.
        if (c->enabled_ && activeInHierarchy_ && !c->destroyed_ && !c->enableDelivered_) {
            c->enableDelivered_ = true;
            Engine::SafeCall(*c, "OnEnable", [&] { c->OnEnable(); });
            engine.QueueStart(*c);
        }
    }
    return c;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (constructed_) RefreshActivity();
}

void SceneObject::OnParentChanged(bool wasActive) {
    if (transform_.parent() == nullptr) {
        scene_->AddRoot(*this);
    } else {
        scene_->RemoveRoot(*this);
    }
    // Compares the activity under the new parent with the one before the move, so moving between
    // two active parents runs no hooks.
    if (constructed_ &&
        wasActive !=
            (activeSelf_ && (!transform_.parent() || transform_.parent()->gameObject().activeInHierarchy_))) {
        RefreshActivity();
    }
}

void SceneObject::RefreshActivity() {
    const Transform* parent = transform_.parent();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    const bool nowActive = activeSelf_ && parentActive && !destroyed_;
    if (nowActive != activeInHierarchy_) {
        activeInHierarchy_ = nowActive;
        Engine& engine = scene_->engine();
        // Goes by index because a hook may attach components and make the vector reallocate. Those
        // added are visited too, and their flags stop hooks they have already had.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (nowActive) {
                if (!activeInHierarchy_) break;  // a hook switched the object off again
                if (!c->awoken_) {
                    c->awoken_ = true;
                    Engine::SafeCall(*c, "Awake", [&] { c->Awake(); });
                }
                if (c->enabled_ && !c->enableDelivered_ && activeInHierarchy_) {
                    c->enableDelivered_ = true;
                    Engine::SafeCall(*c, "OnEnable", [&] { c->OnEnable(); });
                    engine.QueueStart(*c);
                }
            } else if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                Engine::SafeCall(*c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    // Hooks may re-parent children; walk a copy.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) {
        SceneObject& childObject = child->gameObject();
        // Reads activeInHierarchy_ afresh, as the hooks above may have changed it. A child
        // switched off by its own flag is inactive either way, so its whole branch is skipped when
        // the parent changes.
        const bool childShould = childObject.activeSelf_ && activeInHierarchy_ && !childObject.destroyed_;
        if (childShould != childObject.activeInHierarchy_) childObject.RefreshActivity();
    }
}

}  // namespace hole
