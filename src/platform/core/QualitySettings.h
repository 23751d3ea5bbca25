#pragma once
// Graphics-quality presets: the project's list of named levels and the one in force.
//
// The list comes from the project settings; until they set one it is the six standard presets,
// "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic", with "Good" (3) in force: the level a
// mid-range phone keeps at full frame rate. The renderer reads the level in force each frame, so a
// change applies from the next frame on. Main thread only.

#include <string>
#include <vector>

namespace hole {

class QualitySettings {
public:
    // The names of the presets, by index.
    static const std::vector<std::string>& names();
    // Replaces the list (project settings); an empty list is refused. The level in force is clamped.
    static bool SetNames(std::vector<std::string> names);
    // Index of the level in force.
    static int GetQualityLevel();
    // Puts the level `index` in force, clamped into the list. `applyExpensiveChanges` is accepted for
    // callers that pass it; the renderer always applies every change at the next frame.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // Name of the level in force.
    static const std::string& CurrentName();
};

}  // namespace hole
