/*
 * Keeps a class-wide list of references to placed objects. Tools add and remove entries through
 * the instance, while pruning and listing are static and work without one. Entries can outlive
 * their objects, so readers either skip dead ones or prune them first.
 */
#include "editor/SaveHandler.h"

#include <algorithm>

#include "editor/PlacedRemoval.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {
// An object marked for destruction can still be reached through its reference, so an empty
// reference is not the only sign of a dead entry.
bool IsDead(const hole::Ref<hole::SceneObject>& entry) {
    return !entry || entry->IsDestroyed();
}
}  // namespace

void SaveHandler::Awake() {
    Instance = hole::Ref<SaveHandler>(this);
    // The registry outlives the scene, its objects do not: a reload (a test run ends with one)
    // leaves entries that no tool may read.
    PruneDeadEntries();
}

void SaveHandler::AddObject(hole::SceneObject* obj) {
    objects.emplace_back(obj);
}

bool SaveHandler::RemoveObject(hole::SceneObject* obj) {
    auto it = std::find_if(objects.begin(), objects.end(),
                           [obj](const hole::Ref<hole::SceneObject>& entry) { return entry.get() == obj; });
    // With entries A, B, A, removing A leaves B, A, and Contains still finds A.
    if (it == objects.end()) return false;
    objects.erase(it);
    return true;
}

bool SaveHandler::Contains(hole::SceneObject* obj) const {
    return std::any_of(objects.begin(), objects.end(),
                       [obj](const hole::Ref<hole::SceneObject>& entry) { return entry.get() == obj; });
}

void SaveHandler::DeliteAll() {
    for (const hole::Ref<hole::SceneObject>& entry : objects) {
        if (entry) PlacedRemoval::Destroy(*entry);
    }
    objects.clear();
}

void SaveHandler::PruneDeadEntries() {
    // The survivors keep their order: A, dead, B becomes A, B.
    objects.erase(std::remove_if(objects.begin(), objects.end(), IsDead), objects.end());
}

std::vector<hole::SceneObject*> SaveHandler::LiveObjects() {
    std::vector<hole::SceneObject*> live;
    for (const hole::Ref<hole::SceneObject>& entry : objects) {
        // Dead entries are skipped here, not removed from the list.
        if (!IsDead(entry)) live.push_back(entry.get());
    }
    return live;
}

void SaveHandler::Reflect(hole::TypeBuilder<SaveHandler>& t) {
    t.Method("DeliteAll", &SaveHandler::DeliteAll);
}
