/*
 * Turns a typed console line into a call of a registered command and builds the help and usage
 * texts. Execute splits the line into words, looks the first one up through Find, tests the rest
 * against each overload's parameter types and hands the accepted words to the command as
 * ConsoleArguments, which converts them again on access. Names are compared in lower case
 * throughout, while the registered spelling stays in the command. The command list is the only
 * shared state, kept in registration order, and that order decides which fitting overload runs.
 */
#include "platform/services/ConsoleCommandRegistry.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace hole {
namespace {

// Lowers byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative char values.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool ParseInt(std::string_view text, int& out) {
    return NumberText::TryParseInt(text, out);
}

bool ParseFloat(std::string_view text, float& out) {
    return NumberText::TryParseFloat(text, out);
}

// Accepts true, false, 1 and 0 in any letter case; for other text it leaves `out` untouched.
bool ParseBool(std::string_view text, bool& out) {
    const std::string lower = Lower(text);
    if (lower == "true" || lower == "1") {
        out = true;
        return true;
    }
    if (lower == "false" || lower == "0") {
        out = false;
        return true;
    }
    return false;
}

// Trial conversion whose value is thrown away. A word can fit several types: "1" passes as Bool
// and as Text.
bool Fits(const ConsoleParameter& parameter, const std::string& value) {
    int i = 0;
    float f = 0.0f;
    bool b = false;
    switch (parameter.Type) {
        case ConsoleParameterType::Int:
            return ParseInt(value, i);
        case ConsoleParameterType::Float:
            return ParseFloat(value, f);
        case ConsoleParameterType::Bool:
            return ParseBool(value, b);
        case ConsoleParameterType::Text:
            return true;
    }
    return false;
}

const char* TypeName(ConsoleParameterType type) {
    switch (type) {
        case ConsoleParameterType::Int:
            return "int";
        case ConsoleParameterType::Float:
            return "float";
        case ConsoleParameterType::Bool:
            return "bool";
        default:
            return "text";
    }
}

// Compares types by position and ignores parameter names, so <level:int> and <count:int> clash
// while <level:int> and <level:float> can coexist.
bool SameSignature(const ConsoleCommand& a, const ConsoleCommand& b) {
    if (a.Parameters.size() != b.Parameters.size()) return false;
    for (std::size_t i = 0; i < a.Parameters.size(); ++i) {
        if (a.Parameters[i].Type != b.Parameters[i].Type) return false;
    }
    return true;
}

}  // namespace

// An index past the last argument makes at() throw std::out_of_range, which Execute reports as a
// failed command.
int ConsoleArguments::Int(std::size_t index) const {
    int value = 0;
    ParseInt(values_.at(index), value);
    return value;
}

float ConsoleArguments::Float(std::size_t index) const {
    float value = 0.0f;
    ParseFloat(values_.at(index), value);
    return value;
}

bool ConsoleArguments::Bool(std::size_t index) const {
    bool value = false;
    ParseBool(values_.at(index), value);
    return value;
}

bool ConsoleCommandRegistry::Add(ConsoleCommand command) {
    if (command.Name.empty() || !command.Run) {
        Log::Warning("console: command without a name or a function refused");
        return false;
    }
    const std::string key = Lower(command.Name);
    for (const ConsoleCommand& existing : commands_) {
        if (Lower(existing.Name) == key && SameSignature(existing, command)) {
            Log::Warning("console: command '" + key + "' with the same parameters is already registered");
            return false;
        }
    }
    commands_.push_back(std::move(command));
    return true;
}

void ConsoleCommandRegistry::Remove(std::string_view name) {
    const std::string key = Lower(name);
    std::erase_if(commands_, [&](const ConsoleCommand& command) { return Lower(command.Name) == key; });
}

// The pointers refer to elements of commands_, so they hold only until a command is added or
// removed.
std::vector<const ConsoleCommand*> ConsoleCommandRegistry::Find(std::string_view name) const {
    const std::string key = Lower(name);
    std::vector<const ConsoleCommand*> found;
    for (const ConsoleCommand& command : commands_) {
        if (Lower(command.Name) == key) found.push_back(&command);
    }
    return found;
}

std::vector<std::string> ConsoleCommandRegistry::Tokenize(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (const char c : line) {
        if (c == '"') {
            // Quotes are dropped and need not surround the whole word: a"b c"d becomes the single
            // word ab cd. Without a closing quote, blanks up to the end of the line stay in the
            // last word.
            quoted = !quoted;
            inWord = true;  // "" is an empty argument
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // starts.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

ConsoleResult ConsoleCommandRegistry::Execute(std::string_view line) const {
    std::vector<std::string> words = Tokenize(line);
    if (words.empty()) return {false, ""};
    const std::string name = Lower(words.front());
    words.erase(words.begin());
    const std::vector<const ConsoleCommand*> overloads = Find(name);
    if (overloads.empty()) return {false, "Unknown command: " + name + ". Type help for the list."};
    for (const ConsoleCommand* command : overloads) {
        // The counts must match before the loop below, which indexes Parameters by word position.
        if (command->Parameters.size() != words.size()) continue;
        bool fits = true;
        for (std::size_t i = 0; i < words.size() && fits; ++i) fits = Fits(command->Parameters[i], words[i]);
        if (!fits) continue;
        try {
            // The first fitting overload in registration order wins and ends the search, even if
            // it throws. With (Text) registered before (Int), the argument 5 runs the Text one.
            return {true, command->Run(ConsoleArguments(words))};
        } catch (const ConsoleRefusal& refusal) {
            return {false, refusal.what()};
        } catch (const std::exception& e) {
            return {false, "Command " + name + " failed: " + e.what()};
        }
    }
    // Reached only when no overload accepted the words; the usages are joined as "a <x:int> | a
    // <y:text>".
    std::string text = "Wrong arguments for " + name + ". Usage: ";
    for (std::size_t i = 0; i < overloads.size(); ++i) text += (i ? " | " : "") + Usage(*overloads[i]);
    return {false, text};
}

std::vector<std::string> ConsoleCommandRegistry::NamesStartingWith(std::string_view prefix) const {
    const std::string key = Lower(prefix);
    std::vector<std::string> names;
    for (const ConsoleCommand& command : commands_) {
        std::string name = Lower(command.Name);
        // A name shorter than the prefix compares unequal, and an empty prefix matches every name.
        if (name.compare(0, key.size(), key) == 0) names.push_back(std::move(name));
    }
    // std::unique drops only adjacent duplicates, so overloads sharing a name must be sorted
    // together first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string ConsoleCommandRegistry::Usage(const ConsoleCommand& command) {
    std::string usage = Lower(command.Name);
    for (const ConsoleParameter& parameter : command.Parameters) {
        usage += " <" + parameter.Name + ":" + TypeName(parameter.Type) + ">";
    }
    return usage;
}

std::string ConsoleCommandRegistry::HelpAll() const {
    std::vector<const ConsoleCommand*> sorted;
    for (const ConsoleCommand& command : commands_) sorted.push_back(&command);
    // A stable sort keeps overloads of one name in registration order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ConsoleCommand* a, const ConsoleCommand* b) {
        return Lower(a->Name) < Lower(b->Name);
    });
    std::string text = "Available commands:";
    for (const ConsoleCommand* command : sorted)
        text += "\n  " + Usage(*command) + " : " + command->Description;
    return text;
}

std::string ConsoleCommandRegistry::HelpFor(std::string_view name) const {
    const std::vector<const ConsoleCommand*> overloads = Find(name);
    if (overloads.empty()) return "Unknown command: " + Lower(name);
    std::string text;
    for (const ConsoleCommand* command : overloads) {
        if (!text.empty()) text += "\n";
        text += Usage(*command) + " : " + command->Description;
        if (!command->Detail.empty()) text += "\n    " + command->Detail;
    }
    return text;
}

}  // namespace hole
