#pragma once
// The embedded debug console: a command registry (providers bring every command, help included)
// and a window model whose output keeps the last `LineCapacity` lines. Logger lines go to the
// output and to the engine log (prefixed "[name] "); so do executed lines ("> line") and their
// results (message channel, warning channel for errors), which the on-screen window shows. A lock guards the
// lines so loggers may write from any thread; a logger may outlive its console (its later lines reach the
// engine log only).

#include <deque>
#include <map>
#include <mutex>

#include "platform/services/DebugConsole.h"

namespace hole {

class LocalDebugConsole : public DebugConsole {
public:
    static constexpr std::size_t LineCapacity = 500;
    static constexpr std::size_t HistoryCapacity = 50;

    LocalDebugConsole() = default;

    ConsoleCommandRegistry& Commands() override { return registry_; }
    ConsoleResult Execute(std::string_view line) override;
    std::shared_ptr<ConsoleLogger> GetLogger(std::string_view name) override;

    std::vector<ConsoleLine> Lines() const override;
    void ClearLines() override;
    std::string Input() const override;
    void SetInput(std::string text) override;
    void SubmitInput() override;
    std::vector<std::string> History() const override;
    bool IsVisible() const override;
    void SetVisible(bool visible) override;

    // Appends one output line (loggers and the window use it).
    void Print(ConsoleLineKind kind, std::string text);

private:
    struct Output {
        std::mutex mutex;
        std::deque<ConsoleLine> lines;
    };

    class Logger;
    static void Append(Output& output, ConsoleLineKind kind, std::string text);

    ConsoleCommandRegistry registry_;
    std::shared_ptr<Output> output_ = std::make_shared<Output>();
    mutable std::mutex mutex_;
    std::deque<std::string> history_;
    std::string input_;
    bool visible_ = false;
    std::map<std::string, std::shared_ptr<ConsoleLogger>, std::less<>> loggers_;
};

}  // namespace hole
