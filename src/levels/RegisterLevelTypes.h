#pragma once
// Registers the component types of level progression.

namespace hole {
class TypeRegistry;
}

void RegisterLevelTypes(hole::TypeRegistry& registry);
