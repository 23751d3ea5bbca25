/*
 * Runs the designer commands as a cycle of load, change and write back. Edit owns that cycle: it
 * builds the file into a scene of its own, hands it to the command's callback and writes the roots
 * back only when the callback returns true. Callbacks that are given an object's name look it up
 * through Named, which turns away objects inside template instances. The exit code travels
 * separately from the decision to write.
 */
#include "leveltool/LevelEdit.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>

#include "leveltool/LevelCheck.h"
#include "leveltool/LevelFile.h"
#include "levels/LevelGenerator.h"
#include "paths/MovingItem.h"
#include "paths/PathNode.h"
#include "paths/TrainStartFix.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/LoadError.h"
#include "platform/assets/SceneWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace level_tool {
namespace {

namespace fs = std::filesystem;

// What the writer writes back cannot reach inside a template instance: its contents come from the
// template file, so a command must not change them there.
const hole::SceneObject* InstanceAround(const hole::SceneObject& object) {
    // The walk starts at the object itself, so the root of an instance counts as inside it; with
    // nested instances the innermost one is returned.
    for (const hole::Transform* t = &object.transform(); t; t = t->parent()) {
        if (!t->gameObject().templatePath().empty()) return &t->gameObject();
    }
    return nullptr;
}

// Loads `path`, runs `edit` on it and writes it back when `edit` returns true. The edit reports
// what it did or why it did nothing; it returns false to leave the file alone.
int Edit(const std::string& path, std::ostream& err,
         const std::function<bool(LevelFile&, int& exitCode)>& edit) {
    hole::Engine& engine = hole::Engine::Get();
    hole::Scene scene(engine, "level edit", -1);
    LevelFile file;
    try {
        file = LoadLevelFile(path, scene);
    } catch (const hole::LoadError& e) {
        err << e.what() << "\n" << path << ": not changed\n";
        return 1;
    }
    int exitCode = 0;
    // The callback's result decides only about writing. False with exitCode left at 0 means there
    // was nothing to do, as when a level is listed already; a failed write turns the code into 1.
    if (edit(file, exitCode)) {
        const std::vector<const hole::SceneObject*> roots(file.roots.begin(), file.roots.end());
        std::string error;
        if (!hole::SceneWriter::WriteFile(path, roots, &error)) {
            err << error << "\n";
            exitCode = 1;
        }
    }
    Unload(file);
    return exitCode;
}

// Finds the first created object that has both the name and a T; a namesake without the component
// is passed over. If that match lies inside a template instance the search ends with nullptr, even
// if a later object would match. The reason for a nullptr is already in err, so callers add just
// their own line.
template <class T>
T* Named(const LevelFile& file, const std::string& name, const char* what, std::ostream& err) {
    for (hole::SceneObject* object : file.created) {
        if (object->name() != name) continue;
        if (T* component = object->GetComponent<T>()) {
            if (const hole::SceneObject* instance = InstanceAround(*object)) {
                err << file.path << ": '" << name << "' is part of the template instance '"
                    << instance->name() << "'; change " << instance->templatePath() << " instead\n";
                return nullptr;
            }
            return component;
        }
    }
    err << file.path << ": no object '" << name << "' with a " << what << "\n";
    return nullptr;
}

// Runs Gen Blocks on one node; false (with the reason) when it made nothing.
bool GenerateOn(PathNode& node, const std::string& file, std::ostream& out, std::ostream& err) {
    // The result is judged by the growth in children: 4 before and 9 after count as 5 blocks made.
    const std::size_t before = node.transform().children().size();
    node.GenerateBlocks();
    const std::size_t made = node.transform().children().size() - before;
    if (made == 0) {
        err << file << ": node '" << node.gameObject().name()
            << "' made no block (it needs a next node, a step above 0, a block template and, for a curve, "
               "its "
               "control marker)\n";
        return false;
    }
    out << file << ": node '" << node.gameObject().name() << "': " << made << " block(s)\n";
    return true;
}

}  // namespace

int GenBlocksOnNode(const std::string& path, const std::string& node, std::ostream& out, std::ostream& err) {
    return Edit(path, err, [&](LevelFile& file, int& exitCode) {
        PathNode* found = Named<PathNode>(file, node, "PathNode", err);
        if (!found || !GenerateOn(*found, path, out, err)) {
            exitCode = 1;
            err << path << ": not changed\n";
            return false;
        }
        return true;
    });
}

int GenBlocksOnChain(const std::string& path, const std::string& first, std::ostream& out,
                     std::ostream& err) {
    return Edit(path, err, [&](LevelFile& file, int& exitCode) {
        PathNode* node = Named<PathNode>(file, first, "PathNode", err);
        if (!node) {
            exitCode = 1;
            err << path << ": not changed\n";
            return false;
        }
        int filled = 0;
        std::set<const PathNode*> visited;
        // A chain ends at the node without a next one; a chain that loops back ends where it closes.
        for (; node && node->nextNode && visited.insert(node).second; node = node->nextNode.get()) {
            // The walk stops at the first node inside a template instance. For A, B and C linked
            // in that order with C inside one, A and B are still tried.
            if (InstanceAround(node->gameObject())) break;
            // A node that makes nothing is reported and the walk goes on, so one filled node is
            // enough for the file to be written.
            if (GenerateOn(*node, path, out, err)) ++filled;
        }
        if (filled == 0) {
            exitCode = 1;
            err << path << ": not changed\n";
            return false;
        }
        return true;
    });
}

int FixPath(const std::string& path, const std::string& object, std::ostream& out, std::ostream& err) {
    return Edit(path, err, [&](LevelFile& file, int& exitCode) {
        MovingItem* item = Named<MovingItem>(file, object, "MovingItem", err);
        if (!item) {
            exitCode = 1;
            err << path << ": not changed\n";
            return false;
        }
        item->FixPath();
        out << path << ": '" << object << "': " << item->MovePath.size()
            << " point(s) moved back by 200 along x\n";
        return true;
    });
}

int AlignTrains(const std::string& path, std::ostream& out, std::ostream& err) {
    return Edit(path, err, [&](LevelFile& file, int&) {
        int aligned = 0;
        for (hole::SceneObject* root : file.roots) aligned += TrainStartFix::AlignAll(*root);
        out << path << ": " << aligned << " train(s) aligned\n";
        // With no train aligned the file is left unwritten, yet the exit code stays 0.
        return aligned > 0;
    });
}

int AddLevel(const std::string& path, const std::string& sceneAsset, std::ostream& out, std::ostream& err) {
    // The level is checked in a scene of its own before the list is touched, so a file that does
    // not load is not listed.
    const std::string problem = CheckLevelFile(path);
    if (!problem.empty()) {
        err << problem << "\n" << sceneAsset << ": not changed\n";
        return 1;
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(hole::AssetPaths::Root(), ec);
    // Both paths are made canonical so that links and dot segments do not hide where the file
    // lies. With the root /g/assets, /g/assets/levels/a.json becomes levels/a.json, while
    // /g/b.json becomes ../b.json and is refused below; an empty result means no relative path
    // exists.
    const fs::path relative = fs::weakly_canonical(path, ec).lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        err << path << ": a listed level must lie in the assets folder (" << root.string() << ")\n";
        return 1;
    }
    const std::string asset = relative.generic_string();
    const std::string scenePath = hole::AssetPaths::Resolve(sceneAsset).string();
    return Edit(scenePath, err, [&](LevelFile& file, int& exitCode) {
        LevelGenerator* generator = nullptr;
        for (hole::SceneObject* object : file.created) {
            if ((generator = object->GetComponent<LevelGenerator>())) break;
        }
        if (!generator) {
            err << scenePath << ": no LevelGenerator holds a level list here\n";
            exitCode = 1;
            return false;
        }
        for (const hole::TemplateRef& level : generator->Levels) {
            if (level.path == asset) {
                out << scenePath << ": " << asset << " is listed already\n";
                return false;
            }
        }
        generator->Levels.push_back(hole::TemplateRef::FromFile(asset));
        // The index is counted after the append: with 3 levels listed before, the new one is
        // template 3.
        out << scenePath << ": " << asset << " added as template " << generator->Levels.size() - 1 << "\n";
        return true;
    });
}

}  // namespace level_tool
