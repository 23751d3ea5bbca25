#pragma once
// SaveHandler: the editor's registry of placed objects. Every object an editor tool places (painted
// cubes, dropped cubes, moving cubes and trains, objects brought back by undo) is recorded here in
// order of registration; the erase tools and undo take objects out again, and test play and Save
// copy what it holds. The list is class-wide: it lives for the whole run of the program, across
// scene reloads.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class SaveHandler : public hole::Component {
public:
    // The registry, in order of registration; duplicates are not prevented.
    static inline std::vector<hole::Ref<hole::SceneObject>> objects;
    // Set when the component is created.
    static inline hole::Ref<SaveHandler> Instance;

    // --- engine hooks ------------------------------------------------------------------------------
    // Becomes the instance and drops the entries whose objects are gone (a reload destroyed them).
    void Awake() override;

    // --- the registry ------------------------------------------------------------------------------
    void AddObject(hole::SceneObject* obj);
    // Removes the first entry equal to `obj`; false when there is none.
    bool RemoveObject(hole::SceneObject* obj);
    bool Contains(hole::SceneObject* obj) const;
    // Destroys every registered object (at the end of the frame), then empties the list.
    void DeliteAll();

    // Drops entries whose objects no longer exist (freed, or marked for destruction).
    static void PruneDeadEntries();
    // The registered objects that are alive, in registry order.
    static std::vector<hole::SceneObject*> LiveObjects();

    static void Reflect(hole::TypeBuilder<SaveHandler>& t);
};
