/*
 * Maps a progression status to a fixed English name; a value outside the named cases comes out as
 * "Undefined", never as null.
 */
#include "platform/services/GameAnalyticsClient.h"

namespace hole {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
        default:
            return "Undefined";
    }
}

}  // namespace hole
