#pragma once
// The debug console: its command registry, named loggers, and the model of its on-screen window
// (output lines, the input text, the visible flag) that the GUI pass draws.
//
// The embedded implementation is LocalDebugConsole. Commands run on the main thread; loggers may
// be written from any thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ConsoleCommandRegistry.h"

namespace hole {

enum class ConsoleLineKind { Input, Output, Error, Log };

struct ConsoleLine {
    ConsoleLineKind kind;
    std::string text;
};

// A named logger of the console package; its lines show in the console and in the engine log.
class ConsoleLogger {
public:
    virtual ~ConsoleLogger() = default;
    virtual const std::string& Name() const = 0;
    virtual void Info(std::string_view text) = 0;
    virtual void Warning(std::string_view text) = 0;
    virtual void Error(std::string_view text) = 0;
};

class DebugConsole {
public:
    virtual ~DebugConsole() = default;

    // --- Commands --------------------------------------------------------------------------
    virtual ConsoleCommandRegistry& Commands() = 0;
    // Runs `line`, printing it and its result to the output lines and the engine log; returns the
    // result.
    virtual ConsoleResult Execute(std::string_view line) = 0;
    // The logger named `name` (one per name, created on first use).
    virtual std::shared_ptr<ConsoleLogger> GetLogger(std::string_view name) = 0;

    // --- Window model ----------------------------------------------------------------------
    virtual std::vector<ConsoleLine> Lines() const = 0;
    virtual void ClearLines() = 0;
    virtual std::string Input() const = 0;
    virtual void SetInput(std::string text) = 0;
    // Executes the input text (if not blank) and clears it.
    virtual void SubmitInput() = 0;
    // Earlier submitted lines, oldest first.
    virtual std::vector<std::string> History() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

}  // namespace hole
