/*
 * Writes a listener's exception text to the log's error channel.
 */
#include "platform/core/Event.h"

namespace hole::detail {

void LogListenerException(const char* what) {
    Log::Error(std::string("Exception in event listener: ") + what);
}

}  // namespace hole::detail
