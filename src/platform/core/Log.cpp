/*
 * Sends each line to stderr, an optional file and a bounded in-memory ring, all under one mutex,
 * so lines from different threads do not interleave. The helpers that take a LogState expect the
 * caller to hold that mutex. A running count of lines lets several readers follow the ring
 * independently, each with its own cursor.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <deque>
#include <mutex>

namespace hole {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> ring;
    std::uint64_t written = 0;  // every line since start, including those the ring let go
    std::FILE* file = nullptr;
    std::string filePath;
    bool echo = true;
    bool echoMessages = true;
};

LogState& State() {
    // Never destroyed: a thread may still write a line while the program's statics go away.
    static LogState& state = *new LogState();
    return state;
}

const char* Prefix(LogChannel channel) {
    switch (channel) {
        case LogChannel::Warning:
            return "[warning] ";
        case LogChannel::Error:
            return "[error] ";
        default:
            return "";
    }
}

// One line in, at most one out, which keeps the ring within its capacity. The count grows with
// each line and does not drop when the ring does, because cursors are measured against it.
void Remember(LogState& state, LogChannel channel, std::string text) {
    state.ring.push_back({channel, std::move(text)});
    ++state.written;
    if (state.ring.size() > Log::RingCapacity) state.ring.pop_front();
}

// A log file that cannot be written (read-only, a folder, a full disk) is said once, on stderr even
// when the echo is muted, for nobody would ever find the message in the file; the file is then given
// up until the next OpenFile.
void ReportFileFailure(LogState& state, const std::string& path, int error) {
    const std::string text =
        "cannot write the log file " + path + ": " + std::strerror(error) + "; log lines go to stderr only";
    // Printed directly rather than through Log::Error, which would lock the mutex the caller
    // already holds.
    std::fprintf(stderr, "[error] %s\n", text.c_str());
    Remember(state, LogChannel::Error, text);
}

}  // namespace

void Log::Message(std::string_view text) {
    Write(LogChannel::Message, text);
}
void Log::Warning(std::string_view text) {
    Write(LogChannel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogChannel::Error, text);
}

void Log::Write(LogChannel channel, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo && (state.echoMessages || channel != LogChannel::Message)) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(channel), static_cast<int>(text.size()), text.data());
    }
    if (state.file) {
        // Cleared first so that a stale errno from earlier code is not reported; if the failure
        // sets none, EIO stands in.
        errno = 0;
        const bool written = std::fprintf(state.file, "%s%.*s\n", Prefix(channel),
                                          static_cast<int>(text.size()), text.data()) >= 0 &&
                             std::fflush(state.file) == 0;
        if (!written) {
            // Saved before fclose, which may change errno.
            const int error = errno ? errno : EIO;
            std::fclose(state.file);
            state.file = nullptr;
            ReportFileFailure(state, state.filePath, error);
        }
    }
    // Comes last, so after a file failure the ring holds the failure notice first and then the
    // line that met it.
    Remember(state, channel, std::string(text));
}

bool Log::OpenFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The previous file is closed even if the new one then fails to open, which leaves no file in
    // use.
    if (state.file) std::fclose(state.file);
    state.filePath = path;
    state.file = std::fopen(path.c_str(), "a");
    if (!state.file) ReportFileFailure(state, path, errno);
    return state.file != nullptr;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
}

void Log::SetEchoToStderr(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

void Log::SetEchoMessages(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echoMessages = echo;
}

std::vector<LogLine> Log::Recent() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.ring.begin(), state.ring.end()};
}

std::vector<LogLine> Log::RecentSince(std::uint64_t& cursor) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // With 5000 lines written and a cursor of 100, 4900 are fresh, but a full ring holds 4096, so
    // those 4096 are returned and the older 804 are skipped. A cursor ahead of the count yields
    // nothing and is pulled back to it.
    const std::uint64_t fresh = state.written > cursor ? state.written - cursor : 0;
    cursor = state.written;
    const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(fresh, state.ring.size()));
    return {state.ring.end() - static_cast<std::ptrdiff_t>(kept), state.ring.end()};
}

void Log::ClearRecent() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The written count stays, so existing cursors remain valid and later lines still count as
    // fresh.
    state.ring.clear();
}

bool Log::RecentContains(std::string_view fragment, LogChannel channel) {
    // CountRecent takes the lock; locking here as well would deadlock.
    return CountRecent(fragment, channel) > 0;
}

std::size_t Log::CountRecent(std::string_view fragment, LogChannel channel) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::size_t count = 0;
    for (const LogLine& line : state.ring) {
        // The match is case-sensitive and covers the text without its channel prefix; an empty
        // fragment matches every line of the channel.
        if (line.channel == channel && line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace hole
