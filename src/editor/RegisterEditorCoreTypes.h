#pragma once
// Registers the editor's registry, undo history, test play and level files with the type registry.

namespace hole {
class TypeRegistry;
}

void RegisterEditorCoreTypes(hole::TypeRegistry& registry);
