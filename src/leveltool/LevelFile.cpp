/*
 * Turns a file's bytes into built objects: the text is parsed into a document, SceneBuilder
 * creates the objects in the given scene, and those without a parent are picked out as roots,
 * which Unload later uses to remove everything again.
 */
#include "leveltool/LevelFile.h"

#include <fstream>
#include <sstream>

#include "platform/assets/LoadError.h"
#include "platform/assets/SceneBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace level_tool {

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw hole::LoadError(path + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

LevelFile LoadLevelFile(const std::string& path, hole::Scene& scene) {
    return LoadLevelText(path, ReadFileText(path), scene);
}

LevelFile LoadLevelText(const std::string& path, const std::string& text, hole::Scene& scene) {
    LevelFile file;
    file.path = path;
    file.document = hole::SceneDocuments::FromText(path, text);
    hole::SceneBuilder::Build(*file.document, scene, nullptr, file.created);
    for (hole::SceneObject* object : file.created) {
        if (!object->transform().parent()) file.roots.push_back(object);
    }
    return file;
}

hole::SceneObject* LevelFile::Find(const std::string& name) const {
    for (hole::SceneObject* object : created) {
        if (object->name() == name) return object;
    }
    return nullptr;
}

void Unload(LevelFile& file) {
    hole::Engine& engine = hole::Engine::Get();
    // Destroying a root takes its children along, so the roots suffice. Both lists are then
    // emptied because their pointers would dangle, which also makes a second call do nothing.
    for (hole::SceneObject* root : file.roots) engine.DestroyImmediate(root);
    file.roots.clear();
    file.created.clear();
}

}  // namespace level_tool
