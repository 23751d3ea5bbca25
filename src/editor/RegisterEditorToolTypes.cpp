#include "editor/RegisterEditorToolTypes.h"

#include "editor/CameraMovement.h"
#include "editor/CameraRotation.h"
#include "editor/CameraZoom.h"
#include "editor/DrawHolePathButton.h"
#include "editor/DrawHolePathHandler.h"
#include "platform/assets/TypeRegistry.h"

void RegisterEditorToolTypes(hole::TypeRegistry& registry) {
    registry.Register<DrawHolePathHandler>("DrawHolePathHandler");
    registry.Register<DrawHolePathButton>("DrawHolePathButton");
    registry.Register<CameraMovement>("CameraMovement");
    registry.Register<CameraRotation>("CameraRotation");
    registry.Register<CameraZoom>("CameraZoom");
}
