#pragma once
// Development: the publisher's switchable log. Every line of the publisher's code goes through
// Log, so switching it off with SetActiveLog(false) silences that code as a whole.
//
// Threads: Log and SetActiveLog may be called from any thread (worker continuations log through
// it); the flag is atomic, so switching it from the main thread while a worker logs is safe.

#include <atomic>
#include <string_view>

// The kinds a log call can have, numbered as the engine log's kinds elsewhere are.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Development {
public:
    // On from the start of the program.
    static inline std::atomic<bool> isActiveLog{true};

    // Writes `s` on the channel of `type` while the log is on: Error and Exception to the error
    // channel, Warning to the warning channel, Log to the message channel. Assert lines are not
    // written.
    static void Log(std::string_view s, LogType type);
    static void SetActiveLog(bool isActive);
};
