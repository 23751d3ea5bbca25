/*
 * Fills the process-wide type registry by calling one registration function per module, engine
 * modules before game modules. The registry is a single shared instance handed to each function in
 * turn, so whatever one call adds is there for the calls after it.
 */
#include "app/RegisterTypes.h"

#include "crosspromotion/RegisterCrossPromotionTypes.h"
#include "debug/RegisterDebugTypes.h"
#include "gameplay/RegisterFeedbackTypes.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "gameplay/RegisterSceneLoadingTypes.h"
#include "hole/RegisterHoleTypes.h"
#include "levels/RegisterLevelTypes.h"
#include "paths/RegisterPathTypes.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "services/RegisterServiceTypes.h"

// Each module offers one registration function; add new modules here.

namespace hole_app {

void RegisterAllTypes() {
    // Later calls return at once, so several entry points may call this. The flag is set before
    // the work, so a nested call would return too.
    static bool done = false;
    if (done) return;
    done = true;
    hole::TypeRegistry& registry = hole::TypeRegistry::Instance();
    // The engine's own types first: game types may name them as bases.
    hole::RegisterPhysicsTypes(registry);
    hole::RegisterRenderTypes(registry);
    hole::RegisterUiTypes(registry);
    RegisterFeedbackTypes(registry);
    RegisterHoleTypes(registry);
    RegisterDebugTypes(registry);
    RegisterPathTypes(registry);
    RegisterLevelTypes(registry);
    RegisterGameplayTypes(registry);
    RegisterServiceTypes(registry);
    RegisterCrossPromotionTypes(registry);
    RegisterSceneLoadingTypes(registry);
}

}  // namespace hole_app
