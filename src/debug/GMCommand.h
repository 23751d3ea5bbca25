#pragma once
// GMCommand: the game's commands of the debug console — a help listing, the graphics-quality level
// and the scene snapshot. The console registers each public operation under its name in lower case
// (help, quality, checkquality, snapshot); the two `Help` overloads share "help" and are told apart
// by their parameters. Every operation returns the text the console prints. Main thread only.
//
// The quality level names come from the project's presets (config/quality.json, QualitySettings).

#include <memory>
#include <string>

#include "platform/services/ConsoleCommandRegistry.h"

namespace hole {
class ConsoleLogger;
}

class GMCommand : public hole::ConsoleCommandProvider {
public:
    // The console's logger for this type, obtained when the first GMCommand is made; nothing
    // writes through it.
    static inline std::shared_ptr<hole::ConsoleLogger> log;

    GMCommand();

    // Every command with its description.
    static std::string Help();
    // The help of one command.
    static std::string Help(const std::string& command);
    // Puts quality level `value` in force and reports it: "Quality now set to: Good (3)". A level
    // outside the project's list throws hole::ConsoleRefusal and changes nothing.
    static std::string Quality(int value);
    // The level in force: its name, " (", its index, ")".
    static std::string CheckQuality();
    // The scene's debug snapshot (GameManager::DebugSave) into the log. Throws
    // hole::ConsoleRefusal when the scene has no game manager.
    static std::string Snapshot();

    void RegisterCommands(hole::ConsoleCommandRegistry& registry) override;
    // Takes the commands out of `registry` again.
    static void UnregisterCommands(hole::ConsoleCommandRegistry& registry);
};
