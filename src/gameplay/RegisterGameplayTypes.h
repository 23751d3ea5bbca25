#pragma once
// Registers the component types of the game controller, the hole and the level's UI.

namespace hole {
class TypeRegistry;
}

void RegisterGameplayTypes(hole::TypeRegistry& registry);
