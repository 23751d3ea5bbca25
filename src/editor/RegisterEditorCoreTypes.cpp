/*
 * Registers seven editor component types under fixed names.
 */
#include "editor/RegisterEditorCoreTypes.h"

#include "editor/BackToEditor.h"
#include "editor/EditorLevelFiles.h"
#include "editor/OpenEditor.h"
#include "editor/SaveHandler.h"
#include "editor/TestGame.h"
#include "editor/UndoButton.h"
#include "editor/UndoHandler.h"
#include "platform/assets/TypeRegistry.h"

// Each string equals its class name but is written separately, so renaming a class does not change
// the registered name until the string is edited too.
void RegisterEditorCoreTypes(hole::TypeRegistry& registry) {
    registry.Register<SaveHandler>("SaveHandler");
    registry.Register<UndoHandler>("UndoHandler");
    registry.Register<UndoButton>("UndoButton");
    registry.Register<TestGame>("TestGame");
    registry.Register<BackToEditor>("BackToEditor");
    registry.Register<OpenEditor>("OpenEditor");
    registry.Register<EditorLevelFiles>("EditorLevelFiles");
}
