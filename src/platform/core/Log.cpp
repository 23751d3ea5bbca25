#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace hole {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> ring;
    std::FILE* file = nullptr;
    bool echo = true;
    bool echoMessages = true;
};

LogState& State() {
    static LogState state;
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
        std::fprintf(state.file, "%s%.*s\n", Prefix(channel), static_cast<int>(text.size()), text.data());
        std::fflush(state.file);
    }
    state.ring.push_back({channel, std::string(text)});
    if (state.ring.size() > RingCapacity) state.ring.pop_front();
}

bool Log::OpenFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) std::fclose(state.file);
    state.file = std::fopen(path.c_str(), "a");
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

void Log::ClearRecent() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.ring.clear();
}

bool Log::RecentContains(std::string_view fragment, LogChannel channel) {
    return CountRecent(fragment, channel) > 0;
}

std::size_t Log::CountRecent(std::string_view fragment, LogChannel channel) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::size_t count = 0;
    for (const LogLine& line : state.ring) {
        if (line.channel == channel && line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace hole
