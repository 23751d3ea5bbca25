/*
 * Checks a level template by one of two routes: an object already in memory is inspected where it
 * is, while a template document is built into a scratch scene, inspected and torn down. Both end
 * in the same root check, which throws at the first problem it meets. A static set shared by all
 * calls lets a document that passed skip the build.
 */
#include "levels/LevelTemplateCheck.h"

#include <memory>
#include <set>
#include <vector>

#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/LoadError.h"
#include "platform/assets/SceneBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace {

[[noreturn]] void Refuse(const std::string& file, const std::string& object, const std::string& problem,
                         const std::string& context) {
    throw hole::LoadError(file + ": object '" + object + "': " + problem + " (" + context + ")");
}

void CheckRoot(hole::SceneObject& root, const std::string& file, const std::string& context) {
    const MovePath* level = root.GetComponent<MovePath>();
    if (!level) Refuse(file, root.name(), "a level template's root needs a MovePath", context);
    MovePathEditor* path = level->PlayerPath.get();
    if (!path) Refuse(file, root.name(), "the MovePath has no PlayerPath", context);
    if (path->Positions.empty())
        Refuse(file, path->gameObject().name(), "the player path has no points", context);
    // The length as the copy will see it: start position and flattening as at creation.
    path->TakeStartPosition();
    const float length = path->GetPathDistance();
    // Negated so that a NaN length is refused along with zero and negative ones.
    if (!(length > 0.0f)) Refuse(file, path->gameObject().name(), "the player path has no length", context);
}

}  // namespace

void CheckLevelTemplate(const hole::TemplateRef& level, const std::string& sceneFile,
                        const std::string& context) {
    if (hole::SceneObject* object = level.object.get()) {
        CheckRoot(*object, sceneFile, context);
        return;
    }
    if (!level.document)
        throw hole::LoadError(sceneFile + ": " + context + ": the level template is not set");

    // Main thread only. Held weakly: a document read again (a file edited on disk, the level tool)
    // may take the address of a freed one that passed, and must still be checked.
    static std::set<std::weak_ptr<const hole::SceneDocument>, std::owner_less<>> passed;
    // Only documents that passed are in the set, so a refused one is built and refused again at
    // the next call.
    if (passed.count(level.document)) return;
    hole::Engine& engine = hole::Engine::Get();
    hole::Scene scratch(engine, "level check", -1);
    std::vector<hole::SceneObject*> created;
    hole::SceneBuilder::Build(*level.document, scratch, nullptr, created);
    // Walks a copy of the root list, so destroying a root cannot disturb the iteration.
    auto clear = [&] {
        for (hole::SceneObject* root : std::vector<hole::SceneObject*>(scratch.rootObjects()))
            engine.DestroyImmediate(root);
    };
    try {
        if (created.empty()) throw hole::LoadError(level.document->file + ": the template has no objects");
        CheckRoot(*created.front(), level.document->file, context);
    } catch (...) {
        // The scratch objects go on the failing path too, before the error travels on to the
        // caller.
        clear();
        throw;
    }
    clear();
    // An expired entry can match no later document, so dropping it keeps the set from growing with
    // every reload.
    std::erase_if(passed, [](const auto& document) { return document.expired(); });
    passed.insert(level.document);
}
