#include "editor/EditorCopy.h"

#include <unordered_set>
#include <vector>

#include "paths/EnemyTrain.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"

namespace {

constexpr const char* kParkingName = "Editor parking (hidden copies)";

// The scene's inactive parking object, made on first use (a reload frees it with the scene).
hole::SceneObject& Parking() {
    static hole::Ref<hole::SceneObject> parking;
    if (!parking || parking->IsDestroyed()) {
        hole::SceneObject* made = hole::Engine::Get().CreateObject(kParkingName);
        made->SetActive(false);
        parking = hole::Ref<hole::SceneObject>(made);
    }
    return *parking;
}

// Removes from `copy` the counterparts of the objects of `original` listed in `spawned`. The copy
// was made from the original a moment ago, so their live children pair up in order.
void DropSpawned(const hole::SceneObject& original, hole::SceneObject& copy,
                 const std::unordered_set<const hole::SceneObject*>& spawned) {
    const std::vector<hole::Transform*> copies = copy.transform().children();
    std::vector<hole::SceneObject*> drop;
    std::size_t next = 0;
    for (const hole::Transform* child : original.transform().children()) {
        const hole::SceneObject& from = child->gameObject();
        if (from.IsDestroyed()) continue;  // the copy left it out too
        if (next >= copies.size()) break;
        hole::SceneObject& to = copies[next++]->gameObject();
        if (spawned.count(&from)) {
            drop.push_back(&to);
        } else {
            DropSpawned(from, to, spawned);
        }
    }
    for (hole::SceneObject* car : drop) hole::Engine::Get().DestroyImmediate(car);
}

// A copy under the parking object (so none of its hooks has run), without spawned cars.
hole::SceneObject* ParkedCopy(hole::SceneObject& original) {
    hole::SceneObject& parking = Parking();
    hole::SceneObject* copy = hole::Instantiate(original, &parking.transform());
    std::unordered_set<const hole::SceneObject*> spawned;
    for (const EnemyTrain* train : original.GetComponentsInChildren<EnemyTrain>(true)) {
        for (const hole::Ref<hole::SceneObject>& car : train->Cars()) {
            if (car) spawned.insert(car.get());
        }
    }
    if (!spawned.empty()) DropSpawned(original, *copy, spawned);
    copy->transform().SetPositionAndRotation(original.transform().position(),
                                             original.transform().rotation());
    return copy;
}

}  // namespace

hole::Vector3 EditorCopy::ParkingPosition() {
    return hole::Vector3::Down() * 100.0f;
}

hole::SceneObject* EditorCopy::Make(hole::SceneObject& original, hole::Transform* parent) {
    hole::SceneObject* copy = ParkedCopy(original);
    // Leaving the parking object activates the copy (as far as its own flag says) and runs its hooks.
    copy->transform().SetParent(parent, true);
    return copy;
}

hole::SceneObject* EditorCopy::MakeAt(hole::SceneObject& original, hole::Vector3 position) {
    hole::SceneObject* copy = ParkedCopy(original);
    copy->transform().SetPosition(position);
    copy->transform().SetParent(nullptr, true);
    return copy;
}

hole::SceneObject* EditorCopy::MakeHidden(hole::SceneObject& original) {
    hole::SceneObject* copy = ParkedCopy(original);
    copy->transform().SetPosition(ParkingPosition());
    return copy;
}

bool EditorCopy::IsHidden(const hole::SceneObject& object) {
    const hole::Transform* parent = object.transform().parent();
    return parent && parent->gameObject().name() == kParkingName;
}

void EditorCopy::SetFirstLine(hole::SceneObject& object, bool enabled) {
    if (hole::LineRenderer* line = object.GetComponentInChildren<hole::LineRenderer>(true))
        line->SetEnabled(enabled);
}
