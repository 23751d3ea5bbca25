/*
 * Ties each service component to the type name that scene files use for it. A scene that names an
 * unregistered type fails to load, so these strings must stay as the scenes spell them.
 */
#include "services/RegisterServiceTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "services/AppsFlyerService.h"
#include "services/DoOnMainThread.h"
#include "services/FirebaseManager.h"
#include "services/GameInitialManager.h"
#include "services/GlobalData.h"

void RegisterServiceTypes(hole::TypeRegistry& registry) {
    using namespace Tandrel::Utils;
    // Simple names: the singleton lookup names created objects "[@" + this name + "]".
    registry.Register<DoOnMainThread>("DoOnMainThread");
    registry.Register<GlobalData>("GlobalData");
    registry.Register<FirebaseManager>("FirebaseManager");
    registry.Register<AppsFlyerService>("AppsFlyerService");
    registry.Register<GameInitialManager>("GameInitialManager");
}
