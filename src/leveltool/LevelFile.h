#pragma once
// A scene or level template file on disk, built by the game's own loader into a scene of the level
// tool. No hook runs on what is built, so nothing of play (a path flattening its points at creation,
// a mover picking its start) changes what a command writes back.

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/SceneDocument.h"

namespace hole {
class Scene;
class SceneObject;
}  // namespace hole

namespace level_tool {

struct LevelFile {
    std::string path;  // as the designer gave it; names the file in every message
    std::shared_ptr<const hole::SceneDocument> document;
    std::vector<hole::SceneObject*> created;  // in creation order
    std::vector<hole::SceneObject*> roots;    // the file's top-level objects, in file order

    // The first object of the file named `name` (depth first), or nullptr.
    hole::SceneObject* Find(const std::string& name) const;
};

// Reads, parses and builds `path` into `scene`; throws hole::LoadError naming the file, the object
// and the field. Template paths inside the file are asset paths, as in the game.
LevelFile LoadLevelFile(const std::string& path, hole::Scene& scene);
// The same for the file's bytes already read; `path` names the file in every message.
LevelFile LoadLevelText(const std::string& path, const std::string& text, hole::Scene& scene);
// The file's bytes; throws hole::LoadError when it cannot be read.
std::string ReadFileText(const std::string& path);
// Removes what LoadLevelFile built.
void Unload(LevelFile& file);

}  // namespace level_tool
