#include "app/Systems.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ServicesSystem.h"
#include "platform/tween/TweenSystem.h"

namespace hole_app {

bool DisplayAvailable() {
    return false;
}

bool InstallSystems(hole::Engine& /*engine*/, const AppOptions& /*options*/, bool /*windowed*/) {
    return true;
}

void RunWindowedFrame(hole::Engine& engine) {
    engine.Step();
}

bool SaveScreenshot(hole::Engine& /*engine*/, const std::string& path) {
    hole::Log::Error("Cannot write " + path + ": this build has no renderer yet");
    return false;
}

}  // namespace hole_app
