/*
 * Enters five component classes in the type registry, the console's command host among them.
 */
#include "debug/RegisterDebugTypes.h"

#include "debug/DebugConfigButton.h"
#include "debug/DebugField.h"
#include "debug/DebugPanel.h"
#include "debug/GMCommandHost.h"
#include "debug/SwitchDebug.h"
#include "platform/assets/TypeRegistry.h"

void RegisterDebugTypes(hole::TypeRegistry& registry) {
    // The string is independent of the C++ name, so renaming a class does not change its
    // registered name.
    registry.Register<DebugField>("DebugField");
    registry.Register<DebugPanel>("DebugPanel");
    registry.Register<DebugConfigButton>("DebugConfigButton");
    registry.Register<SwitchDebug>("SwitchDebug");
    registry.Register<GMCommandHost>("GMCommandHost");
}
