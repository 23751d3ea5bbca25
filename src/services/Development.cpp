/*
 * Sends each log line to the engine log's channel for its kind, behind one switch shared by all
 * threads.
 */
#include "services/Development.h"

#include "platform/core/Log.h"

void Development::Log(std::string_view s, LogType type) {
    // Tested once per call, so a line already past it is still written if the switch goes off
    // meanwhile.
    if (!isActiveLog.load()) return;
    switch (type) {
        case LogType::Error:
        case LogType::Exception:
            hole::Log::Error(s);
            break;
        case LogType::Warning:
            hole::Log::Warning(s);
            break;
        case LogType::Log:
            hole::Log::Message(s);
            break;
        case LogType::Assert:
            break;
    }
}

void Development::SetActiveLog(bool isActive) {
    isActiveLog.store(isActive);
}
