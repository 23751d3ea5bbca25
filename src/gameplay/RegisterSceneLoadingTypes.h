#pragma once
// Registers the scene-loading components: the loading screen and the scene-load button.

namespace hole {
class TypeRegistry;
}

void RegisterSceneLoadingTypes(hole::TypeRegistry& registry);
