#pragma once
// LevelFile: the editor's levels as the game's own level templates (docs/scene-format.md), so a
// saved level plays in the game unchanged.
//
// A saved level is one root "Level" carrying a MovePath whose PlayerPath is the drawn hole path
// (its object at the first point, the others as straight points), the level's ground, a win object
// at the path's end, and a copy of every registered object in its playing state (box volume on, body
// driven by physics), at the positions the designer gave them. Reading takes such a file, or any
// shipped level template, back: the player path becomes the drawn path, and every other object
// but the ground and the win object becomes a registered, editable object.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Vector.h"

namespace hole {
class SceneObject;
}

class LevelFile {
public:
    // What a level is made of in the editor.
    struct Contents {
        std::vector<hole::SceneObject*> objects;  // the registered objects, in registry order
        std::vector<hole::Vector3> path;          // the drawn hole path
    };
    // The names the file gives its parts.
    static constexpr const char* kRootName = "Level";
    static constexpr const char* kPathName = "PlayerPath";
    static constexpr const char* kGroundName = "Ground";

    // The level's text; `ground` and `win` are the templates of the ground and of the win object.
    static std::string Text(const Contents& level, const hole::TemplateRef& ground,
                            const hole::TemplateRef& win);
    // Writes the text atomically; false with `error` naming the file.
    static bool Write(const std::filesystem::path& file, const Contents& level,
                      const hole::TemplateRef& ground, const hole::TemplateRef& win, std::string* error);

    // Builds the level of `file` into the active scene: its objects become roots (active, their
    // hooks run) and the path is returned. A file that does not load leaves the scene untouched and
    // gives false with `error` naming the file, the object and the field.
    static bool Read(const std::filesystem::path& file, Contents& level, std::string* error);
};
