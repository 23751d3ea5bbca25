/*
 * Converts between the editor's objects and path and a level template, using temporary scene
 * objects both ways. For saving, BuildLevel assembles a throwaway level, Text serialises and
 * destroys it, and Write hands the text to the atomic file writer. Read builds the file under an
 * inactive holder, moves the editable objects out as roots and destroys the holder with everything
 * left in it.
 */
#include "editor/LevelFile.h"

#include <fstream>
#include <sstream>

#include "editor/EditorCopy.h"
#include "editor/TestGame.h"
#include "hole/WinObject.h"
#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/JsonText.h"
#include "platform/assets/LoadError.h"
#include "platform/assets/SceneBuilder.h"
#include "platform/assets/SceneDocument.h"
#include "platform/assets/SceneWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/AtomicFile.h"

namespace {

// Builds the level as scene objects under an inactive root (nothing of it runs), for the writer.
hole::SceneObject* BuildLevel(const LevelFile::Contents& level, const hole::TemplateRef& ground,
                              const hole::TemplateRef& win) {
    hole::Engine& engine = hole::Engine::Get();
    hole::SceneObject* root = engine.CreateObject(LevelFile::kRootName);
    root->SetActive(false);
    auto* movePath = root->AddComponent<MovePath>();
    // The name set here is how Read later tells the ground from editable objects. With an unset
    // template the level is written without a ground.
    if (ground.IsSet()) {
        if (hole::SceneObject* made = hole::Instantiate(ground, &root->transform()))
            made->SetName(LevelFile::kGroundName);
    }
    hole::SceneObject* pathObject = engine.CreateObject(LevelFile::kPathName, &root->transform());
    auto* track = pathObject->AddComponent<MovePathEditor>();
    if (!level.path.empty()) {
        // The first point is stored as the object's own position and the rest as entries: a path
        // A, B, C gives an object at A with Positions B and C. Read joins them again in that
        // order.
        pathObject->transform().SetPosition(level.path.front());
        for (std::size_t i = 1; i < level.path.size(); ++i) track->Positions.emplace_back(level.path[i]);
    }
    movePath->PlayerPath = hole::Ref<MovePathEditor>(track);
    if (win.IsSet() && !level.path.empty()) {
        if (hole::SceneObject* finish = hole::Instantiate(win, &root->transform())) {
            // The win object (a unit cube scaled by its template) stands on the ground at the end.
            hole::Vector3 at = level.path.back();
            // Raises the centre by half the height, so a win object with a y scale of 2 is lifted
            // by 1 and its underside meets the path's end.
            at.y += finish->transform().localScale().y * 0.5f;
            finish->transform().SetLocalPosition(at);
        }
    }
    for (hole::SceneObject* object : level.objects) {
        // Works on a copy, so preparing it for play leaves the designer's object alone. MakeHidden
        // leaves the copy at the parking position, which is why the original's pose is set again
        // after the move under the root.
        hole::SceneObject* copy = EditorCopy::MakeHidden(*object);
        copy->transform().SetParent(&root->transform(), false);
        copy->transform().SetPositionAndRotation(object->transform().position(),
                                                 object->transform().rotation());
        TestGame::PrepareForPlay(*copy, hole::Vector3::Zero(), false);
    }
    return root;
}

}  // namespace

std::string LevelFile::Text(const Contents& level, const hole::TemplateRef& ground,
                            const hole::TemplateRef& win) {
    hole::SceneObject* root = BuildLevel(level, ground, win);
    nlohmann::ordered_json document = hole::SceneWriter::Write({root});
    // The root was kept inactive only so that nothing of it ran while it was written.
    document["objects"][0].erase("active");
    // The copies hang below the root, so this one call removes the whole temporary level from the
    // scene.
    hole::Engine::Get().DestroyImmediate(root);
    return hole::JsonText::Dump(document);
}

bool LevelFile::Write(const std::filesystem::path& file, const Contents& level,
                      const hole::TemplateRef& ground, const hole::TemplateRef& win, std::string* error) {
    return hole::AtomicFile::Write(file, Text(level, ground, win), error);
}

bool LevelFile::Read(const std::filesystem::path& file, Contents& level, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot open the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    hole::Engine& engine = hole::Engine::Get();
    // Built under an inactive holder first: a file that fails leaves nothing, one that loads runs
    // nothing until its objects are handed over.
    hole::SceneObject* holder = engine.CreateObject("Level being opened");
    holder->SetActive(false);
    std::vector<hole::SceneObject*> created;
    try {
        auto document = hole::SceneDocuments::FromText(file.string(), text.str());
        // Zero or two root objects are refused here, and the throw takes the same cleanup route as
        // a failed build.
        if (document->json["objects"].size() != 1)
            throw hole::LoadError(file.string() + ": a level template holds exactly one root object");
        hole::SceneBuilder::Build(*document, engine.activeScene(), &holder->transform(), created);
    } catch (const hole::LoadError& e) {
        // Whatever was built before the failure sits under the holder and goes with it; `level`
        // has not been assigned yet, so the caller's contents stay as they were.
        engine.DestroyImmediate(holder);
        if (error) *error = e.what();
        return false;
    }
    engine.ActivateCreated(created);
    hole::SceneObject* root = created.front();
    Contents opened;
    const MovePath* movePath = root->GetComponent<MovePath>();
    const MovePathEditor* track = movePath ? movePath->PlayerPath.get() : nullptr;
    // A level without a player path still opens, with its objects and an empty path.
    if (track) {
        opened.path.push_back(track->transform().position());
        for (const MovePathEditor::MovePoint& point : track->Positions) opened.path.push_back(point.EndPoint);
    }
    std::vector<hole::SceneObject*> children;
    // The children are gathered first because detaching them in the next loop changes the root's
    // own child list.
    for (hole::Transform* child : root->transform().children()) children.push_back(&child->gameObject());
    for (hole::SceneObject* child : children) {
        // The path object is recognised by the reference in MovePath, whatever its name, the
        // ground by name alone and the win object by its component. An ordinary object named
        // "Ground" is therefore left out too.
        const bool isPath = track && &track->gameObject() == child;
        const bool isGround = child->name() == kGroundName;
        const bool isWin = child->GetComponent<WinObject>() != nullptr;
        if (isPath || isGround || isWin) continue;
        child->transform().SetParent(nullptr, true);
        opened.objects.push_back(child);
    }
    // Has to follow the loop: detached objects survive as roots, while the level root, path
    // object, ground and win object are destroyed here. The path points were already copied out.
    engine.DestroyImmediate(holder);
    level = std::move(opened);
    return true;
}
