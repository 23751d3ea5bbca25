/*
 * Runs console commands and keeps the lines, input and history that a console window displays.
 * Output lines live in a shared block with its own mutex, apart from the console's other state, so
 * that loggers can write to it without touching the console. SubmitInput takes the typed line and
 * passes it to Execute, which echoes it, runs it through the registry and prints the answer.
 */
#include "platform/services/LocalDebugConsole.h"

#include "platform/core/Log.h"

namespace hole {

// Writes to the engine log and, while the console exists, to its output. The weak pointer keeps
// the logger from extending the life of the output block.
class LocalDebugConsole::Logger : public ConsoleLogger {
public:
    Logger(std::weak_ptr<Output> output, std::string name)
        : output_(std::move(output)), name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    void Info(std::string_view text) override { Write(LogChannel::Message, ConsoleLineKind::Log, text); }
    void Warning(std::string_view text) override { Write(LogChannel::Warning, ConsoleLineKind::Log, text); }
    void Error(std::string_view text) override { Write(LogChannel::Error, ConsoleLineKind::Error, text); }

private:
    void Write(LogChannel channel, ConsoleLineKind kind, std::string_view text) {
        std::string line = "[" + name_ + "] " + std::string(text);
        Log::Write(channel, line);
        // The lock holds the block alive for the length of the append, even if the console is
        // destroyed on another thread meanwhile.
        if (const auto output = output_.lock()) Append(*output, kind, std::move(line));
    }

    std::weak_ptr<Output> output_;
    std::string name_;
};

void LocalDebugConsole::Append(Output& output, ConsoleLineKind kind, std::string text) {
    std::lock_guard lock(output.mutex);
    // Adding comes before trimming, so the oldest lines make room: with 500 lines held, the next
    // one drops the first.
    output.lines.push_back({kind, std::move(text)});
    while (output.lines.size() > LineCapacity) output.lines.pop_front();
}

ConsoleResult LocalDebugConsole::Execute(std::string_view line) {
    // The on-screen window shows the engine log, so the command and its answer go there too.
    const std::string echo = "> " + std::string(line);
    Log::Message(echo);
    // The echo is printed before the command runs, so lines the command itself prints appear below
    // it.
    Print(ConsoleLineKind::Input, echo);
    ConsoleResult result = registry_.Execute(line);
    if (!result.Text.empty()) {
        Log::Write(result.Ok ? LogChannel::Message : LogChannel::Warning, result.Text);
        Print(result.Ok ? ConsoleLineKind::Output : ConsoleLineKind::Error, result.Text);
    }
    return result;
}

std::shared_ptr<ConsoleLogger> LocalDebugConsole::GetLogger(std::string_view name) {
    std::lock_guard lock(mutex_);
    // The same name gives the same logger on each call, as the map keeps it. Its transparent
    // comparison lets the string_view be looked up without building a string.
    auto it = loggers_.find(name);
    if (it == loggers_.end()) {
        it = loggers_.emplace(std::string(name), std::make_shared<Logger>(output_, std::string(name))).first;
    }
    return it->second;
}

void LocalDebugConsole::Print(ConsoleLineKind kind, std::string text) {
    Append(*output_, kind, std::move(text));
}

std::vector<ConsoleLine> LocalDebugConsole::Lines() const {
    std::lock_guard lock(output_->mutex);
    return {output_->lines.begin(), output_->lines.end()};
}

void LocalDebugConsole::ClearLines() {
    std::lock_guard lock(output_->mutex);
    output_->lines.clear();
}

std::string LocalDebugConsole::Input() const {
    std::lock_guard lock(mutex_);
    return input_;
}

void LocalDebugConsole::SetInput(std::string text) {
    std::lock_guard lock(mutex_);
    input_ = std::move(text);
}

void LocalDebugConsole::SubmitInput() {
    std::string line;
    {
        std::lock_guard lock(mutex_);
        // The swap empties the input field even when the line turns out blank; a line of only
        // spaces and tabs is then neither stored in the history nor run.
        line.swap(input_);
        if (line.find_first_not_of(" \t") == std::string::npos) return;
        history_.push_back(line);
        while (history_.size() > HistoryCapacity) history_.pop_front();
    }
    // This runs after the block has released mutex_, which is not recursive: a command that calls
    // SetInput, GetLogger or History would otherwise lock it twice on the same thread.
    Execute(line);
}

std::vector<std::string> LocalDebugConsole::History() const {
    std::lock_guard lock(mutex_);
    return {history_.begin(), history_.end()};
}

bool LocalDebugConsole::IsVisible() const {
    std::lock_guard lock(mutex_);
    return visible_;
}

void LocalDebugConsole::SetVisible(bool visible) {
    std::lock_guard lock(mutex_);
    visible_ = visible;
}

}  // namespace hole
