#include "app/LevelWatcher.h"

#include <algorithm>
#include <set>

#include "levels/LevelGenerator.h"
#include "levels/LevelTemplateCheck.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/LoadError.h"
#include "platform/assets/SceneBuilder.h"
#include "platform/assets/SceneDocument.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hole_app {
namespace {

bool IsTemplatePath(const std::string& text) {
    return text.rfind("templates/", 0) == 0 && text.size() > 5 &&
           text.compare(text.size() - 5, 5, ".json") == 0;
}

// Every template file a document names: "template" entries and template fields (asset paths of
// template files), in the order they appear.
void CollectTemplates(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        if (IsTemplatePath(value.get<std::string>())) out.push_back(value.get<std::string>());
    } else if (value.is_array() || value.is_object()) {
        for (const nlohmann::json& element : value) CollectTemplates(element, out);
    }
}

}  // namespace

LevelWatcher::Stamp LevelWatcher::Look(const std::string& path) {
    Stamp stamp;
    stamp.path = path;
    std::error_code ec;
    const std::filesystem::path file = hole::AssetPaths::Resolve(path);
    stamp.time = std::filesystem::last_write_time(file, ec);
    stamp.exists = !ec;
    if (stamp.exists) stamp.size = std::filesystem::file_size(file, ec);
    return stamp;
}

std::vector<std::string> LevelWatcher::watched() const {
    std::vector<std::string> paths;
    for (const Stamp& stamp : files_) paths.push_back(stamp.path);
    return paths;
}

void LevelWatcher::Watch(const LevelGenerator& generator) {
    // Files watched before keep what was seen of them then: an edit made while the scene reloaded
    // is still noticed.
    std::vector<Stamp> before;
    before.swap(files_);
    const int index = LevelGenerator::_currentLevel;
    if (index < 0 || index >= static_cast<int>(generator.Levels.size())) return;
    const std::string& level = generator.Levels[static_cast<std::size_t>(index)].path;
    if (level.empty()) return;  // a template object of the scene itself: nothing on disk of its own
    std::vector<std::string> queue{level};
    std::set<std::string> seen;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (!seen.insert(queue[i]).second) continue;
        auto known =
            std::find_if(before.begin(), before.end(), [&](const Stamp& s) { return s.path == queue[i]; });
        files_.push_back(known != before.end() ? *known : Look(queue[i]));
        try {
            CollectTemplates(hole::SceneDocuments::Get(queue[i])->json, queue);
        } catch (const hole::LoadError&) {
            // Watched all the same: once it loads again, the level reloads with it.
        }
    }
}

bool LevelWatcher::Reload(const std::string& path, bool isLevel) {
    try {
        std::shared_ptr<const hole::SceneDocument> document = hole::SceneDocuments::Reread(path);
        hole::SceneBuilder::Validate(document);
        if (isLevel) {
            hole::TemplateRef level;
            level.path = path;
            level.document = document;
            CheckLevelTemplate(level, path, "reloaded");
        }
        hole::SceneDocuments::Replace(std::move(document));
        return true;
    } catch (const hole::LoadError& e) {
        hole::Log::Error(std::string("Not reloaded, the level keeps running: ") + e.what());
        return false;
    }
}

void LevelWatcher::BeginFrame(float /*frameTime*/) {
    hole::Engine& engine = hole::Engine::Get();
    LevelGenerator* generator = engine.FindObjectOfType<LevelGenerator>();
    if (!generator || engine.activeScene().name() == "editor") {
        generator_.reset();
        files_.clear();
        return;
    }
    if (generator != generator_.get()) {
        // A new game scene (the first, or a reload): the level in play may be another one.
        generator_ = generator;
        Watch(*generator);
        return;
    }
    std::string changed;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const Stamp now = Look(files_[i].path);
        if (now.exists == files_[i].exists && now.time == files_[i].time && now.size == files_[i].size)
            continue;
        files_[i] = now;
        if (now.exists && Reload(now.path, i == 0)) changed += (changed.empty() ? "" : ", ") + now.path;
    }
    if (changed.empty()) return;
    hole::Log::Message("Reloading the level: " + changed + " changed on disk");
    engine.scenes().LoadScene(engine.activeScene().buildIndex());
}

}  // namespace hole_app
