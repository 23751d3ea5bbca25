/*
 * Drives a train from the palette to its place in two steps. SetPressed makes a held copy, Update
 * lets it follow the pointer and drops it when the button is up, and a later mouse-up in OnGUI
 * confirms it. Until then its spawners stay stopped, and the trails wait for the drop.
 */
#include "editor/TrainHandler.h"

#include "debug/SwitchDebug.h"
#include "editor/EditorPointer.h"
#include "editor/PaletteDrop.h"
#include "editor/PlacementVolumes.h"
#include "editor/TrackShift.h"
#include "editor/UndoHandler.h"
#include "paths/DrawMovePath.h"
#include "paths/EnemyTrain.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Input.h"

void TrainHandler::Awake() {
    Instance = this;
}

void TrainHandler::SetPressed(SwitchDebug* obj, const hole::TemplateRef& templ) {
    hole::SceneObject* copy = PaletteDrop::BeginTwoStep(Placement(), obj, templ);
    if (!copy) return;
    // The tracks were laid for this position. Created at (0, 1, 0) and dropped at (4, 1, 2), the
    // train shifts its tracks by (4, 0, 2).
    _created = copy->transform().position();
    PlacementVolumes::SetEveryBox(*copy, false);
    PlacementVolumes::SetFirstSphere(*copy, false);
    _wasPlaying = false;
    // Read before HoldSpawners clears the flags. One playing spawner is enough for all of them to
    // play on release.
    for (EnemyTrain* spawner : copy->GetComponentsInChildren<EnemyTrain>()) _wasPlaying |= spawner->IsPlaying;
    HoldSpawners(*copy, true);
}

void TrainHandler::HoldSpawners(hole::SceneObject& copy, bool hold) {
    for (EnemyTrain* spawner : copy.GetComponentsInChildren<EnemyTrain>()) {
        spawner->IsPlaying = !hold && _wasPlaying;
        // Dots are laid once, where the trail stands when it starts: not before the drop.
        if (DrawMovePath* trail = spawner->GetComponent<DrawMovePath>()) trail->SetEnabled(!hold);
    }
}

void TrainHandler::Update() {
    if (!_needToEnable) return;
    hole::SceneObject* copy = _cubeInstance.get();
    if (!copy || copy->IsDestroyed()) return;
    if (!isCubePlaced) {
        FollowAndDrop(*copy);
    } else if (!hole::Input::GetMouseButton(0)) {
        // Set in a later Update than the drop, so the release that dropped the train does not
        // confirm it too.
        isPosition2Placed = true;
    }
}

void TrainHandler::FollowAndDrop(hole::SceneObject& copy) {
    const auto hit = EditorPointer::Cast();
    // Without a hit the copy stays put, and a button already released does not drop it until the
    // pointer hits again.
    if (!hit) return;
    copy.transform().SetPosition(hit->point + _offset);
    if (hole::Input::GetMouseButton(0)) return;
    isCubePlaced = true;
    TrackShift::Move(copy, copy.transform().position() - _created);
    // Trails come on after the tracks have shifted, so their dots follow the new route.
    for (DrawMovePath* trail : copy.GetComponentsInChildren<DrawMovePath>()) trail->SetEnabled(true);
}

void TrainHandler::OnGUI() {
    if (!PaletteDrop::EndsTwoStep(Placement())) return;
    hole::SceneObject* copy = PaletteDrop::Finish(_ref, _needToEnable, _cubeInstance);
    if (!copy) return;
    PaletteDrop::Place(*copy, true);
    HoldSpawners(*copy, false);
    if (UndoHandler* undo = UndoHandler::Instance.get()) {
        undo->HasUndo = true;
        undo->LastSpawnedObject = copy;
        undo->CurrentUndo = UndoHandler::UndoType::SpawnSolo;
    }
}

void TrainHandler::Reflect(hole::TypeBuilder<TrainHandler>&) {}
