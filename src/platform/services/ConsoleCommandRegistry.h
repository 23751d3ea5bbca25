#pragma once
// The debug console's command registry: commands registered by provider classes, looked up by
// lower-case name, overloads told apart by their parameters, and the help texts.
//
// A provider registers each of its public operations under the operation's name (the registry
// lower-cases it); overloads share one name. A command line is the name followed by arguments
// separated by blanks; an argument with blanks is written in double quotes. Main thread only.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hole {

enum class ConsoleParameterType { Int, Float, Bool, Text };

struct ConsoleParameter {
    std::string Name;
    ConsoleParameterType Type = ConsoleParameterType::Text;
};

// The parsed arguments of one call, each already checked against its parameter's type.
class ConsoleArguments {
public:
    explicit ConsoleArguments(std::vector<std::string> values) : values_(std::move(values)) {}
    std::size_t Count() const { return values_.size(); }
    int Int(std::size_t index) const;
    float Float(std::size_t index) const;
    bool Bool(std::size_t index) const;
    const std::string& Text(std::size_t index) const { return values_.at(index); }

private:
    std::vector<std::string> values_;
};

struct ConsoleCommand {
    std::string Name;  // as registered; looked up in lower case
    std::string Description;
    std::string Detail;  // optional second help line
    std::vector<ConsoleParameter> Parameters;
    // Returns the text the console prints.
    std::function<std::string(const ConsoleArguments&)> Run;
};

class ConsoleCommandRegistry;

// A class whose operations become console commands.
class ConsoleCommandProvider {
public:
    virtual ~ConsoleCommandProvider() = default;
    virtual void RegisterCommands(ConsoleCommandRegistry& registry) = 0;
};

// Thrown by a command that refuses its arguments (a level out of range, a missing target): the
// console prints the text as it stands, as the command's one error line.
class ConsoleRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ConsoleResult {
    bool Ok = false;
    std::string Text;
};

class ConsoleCommandRegistry {
public:
    // --- Registering -----------------------------------------------------------------------
    // Adds `command`; false (and a warning) if its name is empty, it has no function, or an
    // overload with the same parameter types exists.
    bool Add(ConsoleCommand command);
    // Lets `provider` register its commands.
    void AddProvider(ConsoleCommandProvider& provider) { provider.RegisterCommands(*this); }
    // Removes every overload of `name`.
    void Remove(std::string_view name);
    const std::vector<ConsoleCommand>& Commands() const { return commands_; }

    // --- Running ---------------------------------------------------------------------------
    // Parses and runs `line`. Unknown names, arguments that fit no overload and commands that
    // throw give Ok = false with one readable line; nothing escapes.
    ConsoleResult Execute(std::string_view line) const;
    // Splits a line into words, honouring double quotes.
    static std::vector<std::string> Tokenize(std::string_view line);

    // The distinct command names (lower case, sorted) that start with `prefix` (any case).
    std::vector<std::string> NamesStartingWith(std::string_view prefix) const;

    // --- Help ------------------------------------------------------------------------------
    // One line per command overload, sorted by name: "name <param> : description".
    std::string HelpAll() const;
    // Every overload of `name` with its description and detail, or a not-found text.
    std::string HelpFor(std::string_view name) const;
    // "name <param:int>", the usage line of one overload.
    static std::string Usage(const ConsoleCommand& command);

private:
    std::vector<const ConsoleCommand*> Find(std::string_view name) const;

    std::vector<ConsoleCommand> commands_;
};

}  // namespace hole
