/*
 * Paints a stroke of cubes while the button is held and settles them when it ends. Two pieces of
 * state carry the stroke across frames: _lastPos, which spaces the cubes and equals kNoPosition
 * between strokes, and _listOfObjects, which keeps the cubes whose volumes are still off. Update
 * either paints through Paint or closes through EndStroke.
 */
#include "editor/DrawCubesHandler.h"

#include "editor/EditorPointer.h"
#include "editor/PlacementVolumes.h"
#include "editor/SaveHandler.h"
#include "editor/UndoHandler.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Input.h"

using hole::Vector3;

void DrawCubesHandler::Awake() {
    Instance = this;
}

void DrawCubesHandler::SetEnabled(bool value) {
    isEnabled = value;
    // Only the position is reset; cubes already painted stay listed until EndStroke turns their
    // boxes on.
    _lastPos = kNoPosition;
}

bool DrawCubesHandler::isBetweenStrokes() const {
    // Compared component by component: the infinities make a distance meaningless.
    return _lastPos.x == kNoPosition.x && _lastPos.y == kNoPosition.y && _lastPos.z == kNoPosition.z;
}

void DrawCubesHandler::Update() {
    // The press belongs to the widget; a stroke in progress is not closed by it either.
    if (EditorPointer::IsOverUi()) return;
    // Switching the brush off with the button still down also ends the stroke here, so its cubes
    // do not stay without volumes.
    if (!isEnabled || !hole::Input::GetMouseButton(0)) {
        EndStroke();
        return;
    }
    const auto hit = EditorPointer::Cast();
    if (!hit) return;
    const Vector3 candidate = hit->point + Vector3::Up() * kHeightAboveHit;
    if (isBetweenStrokes()) {
        Paint(candidate, true);
    } else if (Vector3::Distance(candidate, _lastPos) > kMinCubeSpacing) {
        // From a last cube at x = 1, a candidate at 1.5 is skipped and one at 2 is painted. A jump
        // of 5 units in one frame still gives a single cube; the gap is not filled.
        Paint(candidate, false);
    }
}

void DrawCubesHandler::Paint(Vector3 position, bool firstOfStroke) {
    hole::SceneObject* cube = hole::Instantiate(CubeTemplate);
    // Leaves before _lastPos changes, so after a failed copy the next try still counts as the
    // stroke's first cube if this one did.
    if (!cube) return;
    cube->transform().SetPosition(position);
    _lastPos = position;
    PlacementVolumes::BeginPlacing(*cube);
    if (SaveHandler* registry = SaveHandler::Instance.get()) registry->AddObject(cube);
    if (UndoHandler* undo = UndoHandler::Instance.get()) {
        if (firstOfStroke) {
            undo->StartEventMultiple(cube);
        } else {
            undo->AddEventMultiple(cube);
        }
    }
    _listOfObjects.emplace_back(cube);
}

void DrawCubesHandler::EndStroke() {
    // Runs in each idle frame off the widgets as well, where the list is empty and the reset
    // changes nothing.
    _lastPos = kNoPosition;
    if (_listOfObjects.empty()) return;
    for (const hole::Ref<hole::SceneObject>& ref : _listOfObjects) {
        hole::SceneObject* cube = ref.get();
        if (!cube || cube->IsDestroyed()) continue;  // undone or erased while the stroke ran
        PlacementVolumes::SetFirstBox(*cube, true);
        PlacementVolumes::SetFirstSphere(*cube, false);
    }
    _listOfObjects.clear();
}

void DrawCubesHandler::Reflect(hole::TypeBuilder<DrawCubesHandler>& t) {
    t.Field("CubeTemplate", &DrawCubesHandler::CubeTemplate)
        .Method("SetEnabled", &DrawCubesHandler::SetEnabled);
}
