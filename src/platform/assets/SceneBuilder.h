#pragma once
// Builds scene objects from a parsed scene or template document.
//
// File format (docs/scene-format.md): {"objects": [object...]} where an object is
//   {"id": 1, "name": "Hole", "tag": "Player", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//    "components": [{"type": "Player", "id": 2, "enabled": true, "<field>": value...}],
//    "children": [object...]}
// or a template instance {"template": "templates/hole.json", "id": 9, "name": ..., "position": ...}.
// References are ids within the same file. Building happens in two passes (objects and components
// first, then fields), so references may point forward. Nothing is half-built: on any error the
// objects built so far are removed and a LoadError names the file, the object and the field.
//
// Limits: objects nest at most kMaxDepth levels (children and template instances together), and
// templates at most kMaxTemplateChain files deep; a file that contains itself, directly or through
// other templates or a template field, is refused with the chain of files.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/SceneDocument.h"

namespace hole {

class Scene;
class SceneObject;
class Transform;

class SceneBuilder {
public:
    static constexpr std::size_t kMaxDepth = 128;
    static constexpr std::size_t kMaxTemplateChain = 32;

    // Builds every object of the document into `scene` (under `parent` when given), without running
    // hooks; the built objects are appended to `created` in creation order. Throws LoadError.
    static void Build(const SceneDocument& document, Scene& scene, Transform* parent,
                      std::vector<SceneObject*>& created);

    // The same build a piece at a time (an object, or the fields of one component), so that a
    // background load can spread it over frames. `document`, `scene` and `created` must outlive it.
    class Incremental {
    public:
        Incremental(const SceneDocument& document, Scene& scene, Transform* parent,
                    std::vector<SceneObject*>& created);
        ~Incremental();
        Incremental(const Incremental&) = delete;
        Incremental& operator=(const Incremental&) = delete;

        // Builds one piece, then more while `keepGoing()` says so; true once everything is built.
        // Throws LoadError after removing what it built.
        bool Step(const std::function<bool()>& keepGoing);

    private:
        struct State;
        std::unique_ptr<State> state_;
        Transform* parent_;
        std::vector<SceneObject*>& created_;
        std::size_t first_;
        bool buildingFields_ = false;
        bool finished_ = false;
        bool failed_ = false;
    };
    // Builds a template document into a scratch scene and throws it away: every type, field and
    // reference is checked once per document (a document read again is checked again, even where
    // it reuses the memory of one checked before).
    static void Validate(const std::shared_ptr<const SceneDocument>& document);
};

}  // namespace hole
