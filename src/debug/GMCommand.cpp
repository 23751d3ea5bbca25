/*
 * Carries out the debug console's commands. RegisterCommands gives the registry lambdas that
 * unpack the console's arguments and call the static operations, which return the text to print;
 * Quality and Snapshot throw ConsoleRefusal when they cannot act. Nothing is cached between calls:
 * help comes from the console's registry, the level from QualitySettings and the snapshot from the
 * scene's GameManager.
 */
#include "debug/GMCommand.h"

#include "gameplay/GameManager.h"
#include "platform/core/QualitySettings.h"
#include "platform/services/Services.h"

using hole::ConsoleArguments;
using hole::ConsoleParameterType;

GMCommand::GMCommand() {
    if (!log) log = hole::Services::Console().GetLogger("GMCommand");
}

std::string GMCommand::Help() {
    return hole::Services::Console().Commands().HelpAll();
}

std::string GMCommand::Help(const std::string& command) {
    return hole::Services::Console().Commands().HelpFor(command);
}

std::string GMCommand::Quality(int value) {
    if (!hole::QualitySettings::IsValidLevel(value)) {
        // With six level names the last index is 6 - 1 = 5, so asking for 6 while Good (3) is in
        // force is refused with "levels go from 0 to 5; the quality stays Good (3)".
        const int last = static_cast<int>(hole::QualitySettings::names().size()) - 1;
        throw hole::ConsoleRefusal("Quality " + std::to_string(value) +
                                   " does not exist: levels go from 0 to " + std::to_string(last) +
                                   "; the quality stays " + CheckQuality() + ".");
    }
    hole::QualitySettings::SetQualityLevel(value, true);
    // The level is read back after the change, so the reply shows what is in force instead of
    // echoing the argument.
    return "Quality now set to: " + CheckQuality();
}

std::string GMCommand::CheckQuality() {
    return hole::QualitySettings::CurrentName() + " (" +
           std::to_string(hole::QualitySettings::GetQualityLevel()) + ")";
}

std::string GMCommand::Snapshot() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager) throw hole::ConsoleRefusal("No game manager in this scene: there is nothing to snapshot.");
    manager->DebugSave();
    return "Snapshot written to the log (JSON, then Base64).";
}

void GMCommand::RegisterCommands(hole::ConsoleCommandRegistry& registry) {
    registry.Add(
        {"Help", "Display all available command", "", {}, [](const ConsoleArguments&) { return Help(); }});
    // A parameter's place in the list is the index its lambda reads: "command" is Text(0).
    registry.Add({"Help",
                  "Display a specific command",
                  "",
                  {{"command", ConsoleParameterType::Text}},
                  [](const ConsoleArguments& args) { return Help(args.Text(0)); }});
    registry.Add({"Quality",
                  "Change current quality settings.",
                  "Params> 0: Fastest, 1: Fast, 2: Simple, 3: Good, 4: Beautiful, 5: Fantastic.",
                  {{"value", ConsoleParameterType::Int}},
                  [](const ConsoleArguments& args) { return Quality(args.Int(0)); }});
    registry.Add({"CheckQuality", "Get current quality settings.", "", {}, [](const ConsoleArguments&) {
                      return CheckQuality();
                  }});
    registry.Add(
        {"Snapshot", "Write a snapshot of the scene to the log.", "", {}, [](const ConsoleArguments&) {
             return Snapshot();
         }});
}

void GMCommand::UnregisterCommands(hole::ConsoleCommandRegistry& registry) {
    // The names are in lower case, as the console keeps them, and "help" stands once for both
    // overloads. A command added to RegisterCommands needs its name here too.
    for (const char* name : {"help", "quality", "checkquality", "snapshot"}) registry.Remove(name);
}
