#pragma once
// A loaded scene: the objects it owns, in creation order, and the order of its root objects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hole {

class SceneObject;
class Transform;
class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }

    // Creates an object without running any hook; Engine::CreateObject is the public way in.
    SceneObject* NewObject(std::string name, Transform* parent);
    // Root objects in order (destroyed ones included until the end of the frame).
    const std::vector<SceneObject*>& rootObjects() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // The first active, not destroyed root object with this name.
    SceneObject* FindRoot(std::string_view name) const;

private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;

    // Takes the object (and its descendants) out of this scene into `target`.
    void MoveTree(SceneObject& root, Scene& target);
    // Frees an object that the engine has finished destroying.
    void Erase(SceneObject& object);
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

}  // namespace hole
