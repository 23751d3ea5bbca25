/*
 * Enters nine component classes in the registry it is handed, each under a string spelled like its
 * class. The strings are separate literals, so renaming a class leaves its registered name as it
 * was. Collectable and CollectableV2 are independent entries.
 */
#include "hole/RegisterHoleTypes.h"

#include "hole/Collectable.h"
#include "hole/CollectableV2.h"
#include "hole/ConnectChildren.h"
#include "hole/DangerItem.h"
#include "hole/HandleHoleTrigger.h"
#include "hole/HoleRotation.h"
#include "hole/HoleShredder.h"
#include "hole/Spawner.h"
#include "hole/WinObject.h"
#include "platform/assets/TypeRegistry.h"

void RegisterHoleTypes(hole::TypeRegistry& registry) {
    registry.Register<HandleHoleTrigger>("HandleHoleTrigger");
    registry.Register<HoleShredder>("HoleShredder");
    registry.Register<HoleRotation>("HoleRotation");
    registry.Register<CollectableV2>("CollectableV2");
    registry.Register<Collectable>("Collectable");
    registry.Register<DangerItem>("DangerItem");
    registry.Register<WinObject>("WinObject");
    registry.Register<Spawner>("Spawner");
    registry.Register<ConnectChildren>("ConnectChildren");
}
