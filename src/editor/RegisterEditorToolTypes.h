#pragma once
// Registers the editor's tools (brushes, hole path, drag and drop, camera) with the type registry.

namespace hole {
class TypeRegistry;
}

void RegisterEditorToolTypes(hole::TypeRegistry& registry);
