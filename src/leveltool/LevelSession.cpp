/*
 * Sets up one headless run of the game and takes it down again. The constructor makes a temporary
 * data folder, points the storage at it and then creates the engine; Load installs the systems,
 * replaces the source of the game scene and loads it at once. Load must succeed before the engine
 * is stepped. The data folder path is shared by the whole process, so two sessions must not
 * overlap.
 */
#include "leveltool/LevelSession.h"

#include <random>
#include <vector>

#include "app/BuildScenes.h"
#include "app/Systems.h"
#include "gameplay/GameManager.h"
#include "leveltool/LevelPlay.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelTemplateCheck.h"
#include "levels/ValidatedScene.h"
#include "platform/assets/LoadError.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/Engine.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"

namespace level_tool {
namespace {

namespace fs = std::filesystem;

// The game scene with one level file in place of its list: built and checked as the game builds it,
// then the list is swapped before any hook runs (LevelGenerator reads it at its creation).
class SingleLevelScene : public hole::SceneSource {
public:
    SingleLevelScene(std::shared_ptr<hole::SceneSource> game, std::string file)
        : game_(std::move(game)), file_(std::move(file)) {}
    bool Prepare(std::string& error, const std::function<void(float)>& progress) override {
        return game_->Prepare(error, progress);
    }
    bool Populate(hole::Scene& scene, std::vector<hole::SceneObject*>& created, std::string& error) override {
        const std::size_t first = created.size();
        if (!game_->Populate(scene, created, error)) return false;
        try {
            hole::TemplateRef level = hole::TemplateRef::FromFile(file_);
            CheckLevelTemplate(level, file_, "played by hole-level");
            // Starts at first, since created may already hold objects from before this call. The
            // list ends up with one entry, so index 0 is the one to play.
            for (std::size_t i = first; i < created.size(); ++i) {
                if (auto* generator = created[i]->GetComponent<LevelGenerator>()) generator->Levels = {level};
            }
            return true;
        } catch (const hole::LoadError& e) {
            error = e.what();
            return false;
        }
    }

private:
    std::shared_ptr<hole::SceneSource> game_;
    std::string file_;
};

fs::path FreshDataFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path dir = fs::temp_directory_path() / ("hole-level-play-" + std::to_string(random()));
        std::error_code ec;
        // create_directory returns false when the name exists already, so a folder is used only if
        // this call made it; otherwise another random name is tried, up to 100 times.
        if (fs::create_directory(dir, ec)) return dir;
    }
    throw hole::LoadError("cannot make a data folder for the runs in " + fs::temp_directory_path().string());
}

}  // namespace

LevelSession::LevelSession(const PlayRequest& level, const std::string& scene, hole_app::AutoplayMode mode)
    : data_(FreshDataFolder()), scene_(scene), file_(level.file) {
    app_.headless = true;
    app_.autoplay = mode;
    app_.levels = 1;
    app_.startTemplate = level.index;
    app_.dataDir = data_.string();
    hole::DataFolder::SetPath(data_);
    engine_ = std::make_unique<hole::Engine>();
}

LevelSession::~LevelSession() {
    // The engine goes first, while the settings and the folder it was running with are still in
    // place.
    engine_.reset();
    hole::Settings::Close();
    hole::DataFolder::SetPath({});  // the session's folder goes now
    std::error_code ec;
    // The error_code form reports failure without throwing, which matters in a destructor; a
    // folder that cannot be removed simply stays.
    fs::remove_all(data_, ec);
}

bool LevelSession::Load(std::string& error) {
    if (!hole_app::InstallSystems(*engine_, app_, false)) {
        error = "the engine's systems do not start";
        return false;
    }
    std::vector<hole::SceneManager::Entry> scenes = hole_app::BuildSceneList();
    for (hole::SceneManager::Entry& entry : scenes) {
        if (entry.name != "game") continue;
        entry.source = std::make_shared<ValidatedScene>(std::make_shared<hole::SceneFile>(scene_));
        // The single level wraps the validated scene, so the scene's own list is checked before it
        // is swapped out.
        if (!file_.empty()) entry.source = std::make_shared<SingleLevelScene>(entry.source, file_);
    }
    engine_->scenes().SetBuildScenes(std::move(scenes));
    // Stored ahead of the load, so the start index is in place before the scene's objects exist. A
    // file of its own has index 0, the one entry of its list.
    hole::Settings::SetInt(LevelGenerator::kCurrentLevelKey, app_.startTemplate);
    return engine_->scenes().LoadSceneNow(engine_->scenes().IndexOf("game"), error);
}

}  // namespace level_tool
