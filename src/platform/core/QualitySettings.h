#pragma once
// Graphics-quality presets: the project's list of named levels and the one in force.
//
// The list comes from the project settings file (config/quality.json, loaded at start-up by
// LoadProjectFile). Until one is loaded the engine's own six presets stand, "Fastest", "Fast",
// "Simple", "Good", "Beautiful", "Fantastic", with "Good" (3) in force. The renderer reads the level in force
// each frame, so a change applies from the next frame on. Main thread only.

#include <filesystem>
#include <string>
#include <vector>

namespace hole {

class QualitySettings {
public:
    // The names of the presets, by index.
    static const std::vector<std::string>& names();
    // Replaces the list (project settings); an empty list is refused. The level in force is clamped.
    static bool SetNames(std::vector<std::string> names);
    // Reads {"levels": [names...], "default": index} and puts that list and level in force. A missing
    // or broken file, an empty list or a default outside it changes nothing: one warning naming the
    // file, and false.
    static bool LoadProjectFile(const std::filesystem::path& path);
    // Whether `index` names a level of the list.
    static bool IsValidLevel(int index);
    // Index of the level in force.
    static int GetQualityLevel();
    // Puts the level `index` in force, clamped into the list. `applyExpensiveChanges` is accepted for
    // callers that pass it; the renderer always applies every change at the next frame.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // Name of the level in force.
    static const std::string& CurrentName();
};

}  // namespace hole
