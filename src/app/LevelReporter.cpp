#include "app/LevelReporter.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hole_app {

LevelReporter::LevelReporter(const AppOptions& options) : options_(options) {}

void LevelReporter::AfterFrame(hole::Engine& /*engine*/) {
    // A scene switch that failed leaves an empty scene: nothing more will happen in this run.
    const auto lines = hole::Log::Recent();
    for (const hole::LogLine& line : lines) {
        if (line.channel == hole::LogChannel::Error && line.text.rfind("Loading scene '", 0) == 0)
            fatal_ = true;
    }
    hole::Log::ClearRecent();
}

}  // namespace hole_app
