#pragma once
// The component types the path tests build from JSON: the game's and the engine's own (bodies,
// volumes, renderers, widgets), registered whether or not the app's list already names them.

#include "app/RegisterTypes.h"
#include "debug/RegisterDebugTypes.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace pathtest {

inline void RegisterTypes() {
    hole::TypeRegistry& registry = hole::TypeRegistry::Instance();
    hole::RegisterPhysicsTypes(registry);
    hole::RegisterRenderTypes(registry);
    hole::RegisterUiTypes(registry);
    hole_app::RegisterAllTypes();
    RegisterDebugTypes(registry);
}

}  // namespace pathtest
