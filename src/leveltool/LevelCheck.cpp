/*
 * Loads a level or scene file into a throwaway scene and turns the load error it meets into text,
 * choosing the checks by the shape of the file: a single root holding a MovePath is a level
 * template, anything else a scene.
 */
#include "leveltool/LevelCheck.h"

#include "leveltool/LevelFile.h"
#include "levels/LevelTemplateCheck.h"
#include "levels/ValidatedScene.h"
#include "paths/MovePath.h"
#include "platform/assets/LoadError.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace level_tool {

std::string CheckLevelFile(const std::string& path) {
    hole::Engine& engine = hole::Engine::Get();
    hole::Scene scratch(engine, "level check", -1);
    LevelFile file;
    std::string problem;
    try {
        file = LoadLevelFile(path, scratch);
        CheckLoadedLevelFile(file);
    } catch (const hole::LoadError& e) {
        problem = e.what();
    }
    // Reached after a failed check too; when the load itself threw, file is still empty and this
    // does nothing.
    Unload(file);
    return problem;
}

void CheckLoadedLevelFile(const LevelFile& file) {
    if (file.roots.size() == 1 && file.roots.front()->GetComponent<MovePath>()) {
        hole::TemplateRef level;
        level.path = file.path;
        level.document = file.document;
        CheckLevelTemplate(level, file.path, "checked by hole-level");
    } else {
        ValidatedScene::Check(file.created, file.path);
    }
}

}  // namespace level_tool
