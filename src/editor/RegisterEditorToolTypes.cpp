#include "editor/RegisterEditorToolTypes.h"

#include "editor/DrawHolePathButton.h"
#include "editor/DrawHolePathHandler.h"
#include "platform/assets/TypeRegistry.h"

void RegisterEditorToolTypes(hole::TypeRegistry& registry) {
    registry.Register<DrawHolePathHandler>("DrawHolePathHandler");
    registry.Register<DrawHolePathButton>("DrawHolePathButton");
}
