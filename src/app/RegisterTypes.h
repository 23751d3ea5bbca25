#pragma once
// Registers every component type of the engine and the game in the type registry, once.
// Scene files, copies and the inspector only know registered types.

namespace hole_app {

void RegisterAllTypes();

}  // namespace hole_app
