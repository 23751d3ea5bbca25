#pragma once
// GMCommandHost: the component on the debug console's object that makes the console's one
// GMCommand and keeps its commands registered while the object lives (the object survives scene
// loads with the rest of the service objects). The window itself is the engine's
// DebugConsoleWindow on the same object.

#include "debug/GMCommand.h"
#include "platform/core/Component.h"

class GMCommandHost : public hole::Component {
public:
    // Registers the commands (once, whatever earlier hosts left behind).
    void Awake() override;
    // Takes them out again.
    void OnDestroy() override;

private:
    GMCommand commands_;
};
