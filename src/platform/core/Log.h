#pragma once
// The engine log: message, warning and error channels.
//
// Every line goes to stderr (unless muted; messages can be muted alone), to the log file in the data folder
// once one is opened, and to an in-memory ring that tests and the debug console read. Lines may come from any
// thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hole {

enum class LogChannel { Message, Warning, Error };

struct LogLine {
    LogChannel channel;
    std::string text;
};

class Log {
public:
    static void Message(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogChannel channel, std::string_view text);

    // Appends every later line to `path` (created if missing). Returns false if it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // Whether lines are echoed to stderr (tests mute it to keep their output readable).
    static void SetEchoToStderr(bool echo);
    // Whether message-channel lines are echoed too, or only warnings and errors (on by default; the
    // game turns it off unless asked to be verbose). The file and the ring keep every line.
    static void SetEchoMessages(bool echo);

    // The newest lines, oldest first; the ring keeps the last `RingCapacity` lines.
    static std::vector<LogLine> Recent();
    static void ClearRecent();
    static bool RecentContains(std::string_view fragment, LogChannel channel);
    static std::size_t CountRecent(std::string_view fragment, LogChannel channel);
    static constexpr std::size_t RingCapacity = 4096;
};

}  // namespace hole
