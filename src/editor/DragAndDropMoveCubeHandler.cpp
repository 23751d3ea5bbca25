/*
 * Places a moving cube in two phases that share one set of fields. Update calls FollowAndDrop
 * until isCubePlaced is set and DrawPath from the next frame on, both working on the live copy.
 * OnGUI asks PaletteDrop whether the gesture is over, and only then finishes, places and records
 * the copy.
 */
#include "editor/DragAndDropMoveCubeHandler.h"

#include "debug/SwitchDebug.h"
#include "editor/EditorPointer.h"
#include "editor/PaletteDrop.h"
#include "editor/PlacementVolumes.h"
#include "editor/UndoHandler.h"
#include "paths/MovingItem.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Input.h"

using hole::Vector3;

void DragAndDropMoveCubeHandler::Awake() {
    Instance = this;
}

void DragAndDropMoveCubeHandler::SetPressed(SwitchDebug* obj, const hole::TemplateRef& templ) {
    _cubeTemplate = templ;
    if (hole::SceneObject* copy = PaletteDrop::BeginTwoStep(Placement(), obj, templ))
        PlacementVolumes::BeginPlacing(*copy);
}

void DragAndDropMoveCubeHandler::Update() {
    if (!_needToEnable) return;
    hole::SceneObject* copy = _cubeInstance.get();
    if (!copy || copy->IsDestroyed()) return;
    // One phase a frame: the frame of the drop does not also start the path.
    if (!isCubePlaced) {
        FollowAndDrop(*copy);
    } else {
        DrawPath(*copy);
    }
}

void DragAndDropMoveCubeHandler::FollowAndDrop(hole::SceneObject& copy) {
    const auto hit = EditorPointer::Cast();
    if (!hit) return;
    copy.transform().SetPosition(hit->point + _offset);
    // The hit test comes first, so a release while the ray meets nothing does not drop the cube;
    // it drops in the first later frame that has a hit.
    if (hole::Input::GetMouseButton(0)) return;

    isCubePlaced = true;
    MovingItem* item = copy.GetComponentInChildren<MovingItem>();
    hole::SceneObject* pointB = item ? item->PointB.get() : nullptr;
    if (!pointB) return;
    const Vector3 b = pointB->transform().position();
    // PointB keeps its x and z and takes the item's height: PointB at (4, 0, 1) and an item at
    // height 1.5 give (4, 1.5, 1).
    const Vector3 start{b.x, item->transform().position().y, b.z};
    pointB->transform().SetPosition(start);
    item->MovePath.push_back(start);
}

void DragAndDropMoveCubeHandler::DrawPath(hole::SceneObject& copy) {
    if (!hole::Input::GetMouseButton(0)) {
        // Reached only after the drop, so this marks the gap between the two drags.
        isPosition2Placed = true;
        return;
    }
    MovingItem* item = copy.GetComponentInChildren<MovingItem>();
    if (!item) return;
    const auto hit = EditorPointer::Cast();
    if (!hit) return;
    const Vector3 candidate{hit->point.x, copy.transform().position().y, hit->point.z};
    // With the last point at x = 2 and nothing else changed, a hit at 2.4 is skipped and one at
    // 2.6 is added. An empty path, as when the item has no PointB, takes its first point without
    // the spacing test.
    if (item->MovePath.empty() || Vector3::Distance(item->MovePath.back(), candidate) > kMinPointSpacing)
        item->MovePath.push_back(candidate);
}

void DragAndDropMoveCubeHandler::OnGUI() {
    if (!PaletteDrop::EndsTwoStep(Placement())) return;
    hole::SceneObject* copy = PaletteDrop::Finish(_ref, _needToEnable, _cubeInstance);
    if (!copy) return;
    PaletteDrop::Place(*copy, false);
    if (UndoHandler* undo = UndoHandler::Instance.get()) undo->RegisterEvent(copy);
}

void DragAndDropMoveCubeHandler::Reflect(hole::TypeBuilder<DragAndDropMoveCubeHandler>&) {}
