/*
 * Keeps a scene's objects in one flat owning list, while the tree shape lives in the transforms'
 * parent and child pointers and a second list holds raw pointers to the root objects. NewObject
 * appends to the owning list, then links the object under its parent or among the roots. Moving
 * and erasing keep both lists in step, so a pointer leaves the root list before its object changes
 * scene or is freed.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace hole {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children before parents is not needed: transforms only hold raw pointers to each other.
    roots_.clear();
    objects_.clear();
}

SceneObject* Scene::NewObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* object = objects_.back().get();
    if (parent) {
        object->transform_.parent_ = parent;
        parent->children_.push_back(&object->transform_);
    } else {
        roots_.push_back(object);
    }
    return object;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (SceneObject* root : roots_) {
        if (!root->IsDestroyed() && root->activeInHierarchy() && root->name() == name) return root;
    }
    return nullptr;
}

void Scene::AddRoot(SceneObject& object) {
    if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end()) roots_.push_back(&object);
}

void Scene::RemoveRoot(SceneObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

// Changes the owner, the scene pointer and the root lists, but leaves all parent and child links
// as they are. The subtree is gathered first, through the transforms, because objects_ is flat and
// can't tell which entries belong to it.
void Scene::MoveTree(SceneObject& root, Scene& target) {
    if (&target == this) return;
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* current = stack.back();
        stack.pop_back();
        tree.push_back(current);
        for (Transform* child : current->transform().children()) stack.push_back(&child->gameObject());
    }
    RemoveRoot(root);
    for (SceneObject* object : tree) {
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [&](auto& owned) { return owned.get() == object; });
        if (it == objects_.end()) continue;
        target.objects_.push_back(std::move(*it));
        objects_.erase(it);
        object->scene_ = &target;
    }
    // A root that already hangs under a parent stays out of the target's root list.
    if (!root.transform().parent()) target.AddRoot(root);
}

void Scene::Erase(SceneObject& object) {
    RemoveRoot(object);
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](auto& owned) { return owned.get() == &object; });
    if (it != objects_.end()) objects_.erase(it);
}

}  // namespace hole
