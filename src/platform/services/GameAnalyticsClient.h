#pragma once
// The game-analytics client: initialisation (from its own build settings) and progression events.
//
// The embedded implementation is LocalGameAnalyticsClient. Main thread only.

#include <string_view>

namespace hole {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// "Start", "Complete", "Fail" or "Undefined".
const char* ProgressionStatusName(ProgressionStatus status);

class GameAnalyticsClient {
public:
    virtual ~GameAnalyticsClient() = default;

    // Starts the client with the keys of its build settings.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // Sends a progression event for `progression01` (for example a level name).
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression01) = 0;
};

}  // namespace hole
