#pragma once
// The engine log: message, warning and error channels.
//
// Every line goes to stderr (unless muted; messages can be muted alone), to the log file in the data folder
// once one is opened, and to an in-memory ring that tests and the debug console read. Lines may come from any
// thread.

#include <cstddef>
#include <cstdint>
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
    // A file that cannot be opened or written (read-only, a folder, a full disk) is reported once on
    // stderr and in the ring, and then left alone: lines still reach stderr and the ring.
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
    // The lines written since `cursor` (a count of lines written, 0 at start) that the ring still
    // holds, oldest first; `cursor` moves to the end. Readers that watch the log keep their own
    // cursor, so none has to clear the ring for the others.
    static std::vector<LogLine> RecentSince(std::uint64_t& cursor);
    static bool RecentContains(std::string_view fragment, LogChannel channel);
    static std::size_t CountRecent(std::string_view fragment, LogChannel channel);
    static constexpr std::size_t RingCapacity = 4096;
};

}  // namespace hole
