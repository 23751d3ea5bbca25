#pragma once
// Writes scene objects as scene or template files (docs/scene-format.md): the reverse of the loader.
//
// Each object is written with its name, tag, layer, active flag and local transform (tag, layer,
// active flag, rotation and scale only where they differ from the loader's defaults), then its
// registered components (type, "enabled" when off, then every stored field: the base type's fields
// first, each type's in the order it declared them), then its children. References inside the
// written trees become ids; only objects and components that something references get one, numbered
// from 1 in the order the trees are walked, so a file's ids do not churn. References to anything
// outside the written trees are written as null. Template references are written by path.
// Objects marked for destruction and components of unregistered types are left out.
//
// The same objects always give the same bytes, and a written file that is loaded and written again
// gives the same bytes too: a saved file diffs small.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace hole {

class Scene;
class SceneObject;

class SceneWriter {
public:
    // The document {"objects": [...]} of these trees, in this order (each with its descendants).
    static nlohmann::ordered_json Write(const std::vector<const SceneObject*>& roots);
    // The document's text (JsonText).
    static std::string ToText(const std::vector<const SceneObject*>& roots);
    // A whole scene: its root objects in order.
    static std::string SceneText(const Scene& scene);
    // Writes the text atomically (AtomicFile); false with `error` when the file cannot be written.
    static bool WriteFile(const std::filesystem::path& path, const std::vector<const SceneObject*>& roots,
                          std::string* error = nullptr);
};

}  // namespace hole
