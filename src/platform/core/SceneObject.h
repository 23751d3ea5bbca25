#pragma once
// A scene object: name, tag, layer, active flag, transform and an ordered list of components.
//
// Objects are owned by their scene; game code holds `Ref<SceneObject>` or raw pointers for one call.
// Destroying an object (Engine::Destroy) marks it and its descendants at once: they get no more hooks
// and searches skip them, but they stay among their parent's children until the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace hole {

class Scene;
class Engine;

class SceneObject : public RefTarget {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // --- identity -------------------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers are 0..31; other values are clamped.
    void SetLayer(int layer);
    // Told of every change of an object's layer (the physics world keeps its pair filter in step).
    using LayerObserver = void (*)(SceneObject& changed, void* context);
    static void AddLayerObserver(LayerObserver observer, void* context);
    static void RemoveLayerObserver(LayerObserver observer, void* context);

    // --- activity -------------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates this subtree, running enable and disable hooks.
    void SetActive(bool active);
    // Marked for destruction (it is removed at the end of the frame).
    bool IsDestroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    SceneObject* parentObject() const;

    // --- components -----------------------------------------------------------------------------
    // Adds a component; its creation and enable hooks run at once when the object is active.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Adds an already constructed component (used by the scene loader and copies).
    Component* Attach(std::unique_ptr<Component> component, bool runHooks = true);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first component of type T (or derived from it) that is not destroyed, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        }
        return found;
    }
    // Searches this object, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    // Position of this object among the roots of its scene (for root objects).
    int RootIndex() const;

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return;
        for (T* c : GetComponents<T>()) found.push_back(c);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }

    void OnTransformChanged() {}
    void OnParentChanged(bool wasActive);
    // Recomputes activeInHierarchy for this subtree and runs the hooks of what changed.
    void RefreshActivity();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool constructed_ = false;  // false while a loader or copy is still filling the tree
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace hole
