/*
 * Registers the component types of the editor's tools, both the handlers that do the work and the
 * buttons and palette items, under fixed names in a single pass over the given registry.
 */
#include "editor/RegisterEditorToolTypes.h"

#include "editor/CameraMovement.h"
#include "editor/CameraRotation.h"
#include "editor/CameraZoom.h"
#include "editor/DeliteHandler.h"
#include "editor/DeliteObject.h"
#include "editor/DragAndDropItems.h"
#include "editor/DragAndDropHandler.h"
#include "editor/DragAndDropMoveCubeHandler.h"
#include "editor/DrawCubes.h"
#include "editor/DrawCubesHandler.h"
#include "editor/DrawDeliteButton.h"
#include "editor/DrawDeliteHandler.h"
#include "editor/DrawHolePathButton.h"
#include "editor/DrawHolePathHandler.h"
#include "editor/MovingPathLine.h"
#include "editor/PlacementHint.h"
#include "editor/TrainHandler.h"
#include "platform/assets/TypeRegistry.h"

// A new tool needs two additions here, its include and its Register call. The string is
// independent of the class name, so the two must be kept equal by hand.
void RegisterEditorToolTypes(hole::TypeRegistry& registry) {
    registry.Register<DrawHolePathHandler>("DrawHolePathHandler");
    registry.Register<DrawHolePathButton>("DrawHolePathButton");
    registry.Register<CameraMovement>("CameraMovement");
    registry.Register<CameraRotation>("CameraRotation");
    registry.Register<CameraZoom>("CameraZoom");
    registry.Register<DrawCubesHandler>("DrawCubesHandler");
    registry.Register<DrawDeliteHandler>("DrawDeliteHandler");
    registry.Register<DeliteHandler>("DeliteHandler");
    registry.Register<DrawCubes>("DrawCubes");
    registry.Register<DrawDeliteButton>("DrawDeliteButton");
    registry.Register<DeliteObject>("DeliteObject");
    registry.Register<DragAndDropHandler>("DragAndDropHandler");
    registry.Register<DragAndDropMoveCubeHandler>("DragAndDropMoveCubeHandler");
    registry.Register<TrainHandler>("TrainHandler");
    // No include above carries the name of this class or of the two after it; DragAndDropItems.h
    // is the one left over once the other headers are matched to their classes.
    registry.Register<DragAndDropCube>("DragAndDropCube");
    registry.Register<DragAndDropMoveCube>("DragAndDropMoveCube");
    registry.Register<DragAndDropTrain>("DragAndDropTrain");
    registry.Register<MovingPathLine>("MovingPathLine");
    registry.Register<PlacementHint>("PlacementHint");
}
