#include "editor/RegisterEditorCoreTypes.h"

#include "editor/SaveHandler.h"
#include "editor/UndoButton.h"
#include "editor/UndoHandler.h"
#include "platform/assets/TypeRegistry.h"

void RegisterEditorCoreTypes(hole::TypeRegistry& registry) {
    registry.Register<SaveHandler>("SaveHandler");
    registry.Register<UndoHandler>("UndoHandler");
    registry.Register<UndoButton>("UndoButton");
}
