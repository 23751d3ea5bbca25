#pragma once
// SceneDataCheck: a component whose stored data can be wrong in ways no single field shows (an empty
// level list, a scheme with too few light colours, a level whose hole path has no length). The game
// scene's loader (ValidatedScene) asks every such component after the scene's objects were built and
// before any hook ran; a problem fails the load with a hole::LoadError naming the file and the object.

#include <string>

class SceneDataCheck {
public:
    virtual ~SceneDataCheck() = default;
    // Throws hole::LoadError when the data cannot be played; `file` is the scene file being loaded.
    virtual void Validate(const std::string& file) const = 0;
};
