#include "app/GameApp.h"

#include <cstdio>
#include <filesystem>

#include "app/Autopilot.h"
#include "app/BuildScenes.h"
#include "app/InterstitialOverlay.h"
#include "app/LevelReporter.h"
#include "app/RegisterTypes.h"
#include "app/StartDelayRuns.h"
#include "app/Systems.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"

namespace hole_app {

namespace {

// An interstitial covers the screen: a touch lands on the ad, not on the game, so the pilot waits
// for it to close as a player would. It still lets go when a level ends under the ad.
bool PilotMayTouch() {
    if (!hole::Services::AdMediation().IsShowingInterstitial()) return true;
    GameManager* manager = GameManager::Instance.get();
    Player* player = manager ? manager->player.get() : nullptr;
    return player && player->state == Player::State::Failed;
}

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    delayRuns_.reset();
    pilot_.reset();
    reporter_.reset();
    engine_.reset();
    hole::Settings::Close();
    hole::Log::CloseFile();
}

bool GameApp::Setup() {
    hole::RuntimePlatform platform = hole::RuntimePlatform::Desktop;
    hole::Application::ParsePlatform(options_.platform, platform);
    hole::Application::SetPlatform(platform);
    if (!options_.dataDir.empty()) hole::DataFolder::SetPath(options_.dataDir);
    hole::Log::OpenFile((hole::DataFolder::Path() / "hole.log").string());

    RegisterAllTypes();

    windowed_ = !options_.headless && DisplayAvailable();
    if (!options_.headless && !windowed_) {
        if (options_.windowRequested) {
            std::fprintf(stderr, "hole: no display to open a window on\n");
            exitCode_ = 2;
            return false;
        }
        std::printf("hole: no display: running headless with the autopilot\n");
        options_.headless = true;
        if (options_.autoplay == AutoplayMode::Off) options_.autoplay = AutoplayMode::Pilot;
        if (options_.levels < 0 && options_.frames < 0) options_.levels = 10;
    }

    engine_ = std::make_unique<hole::Engine>();
    if (!InstallSystems(*engine_, options_, windowed_)) {
        exitCode_ = 2;
        return false;
    }
    engine_->scenes().SetBuildScenes(BuildSceneList());
    if (windowed_) InstallInterstitialOverlay();

    const std::string first = options_.scene.empty() ? engine_->scenes().NameOf(0) : options_.scene;
    const int index = engine_->scenes().IndexOf(first);
    if (index < 0) {
        std::fprintf(stderr, "hole: there is no scene '%s' in the build (", first.c_str());
        for (int i = 0; i < engine_->scenes().sceneCountInBuildSettings(); ++i) {
            std::fprintf(stderr, "%s%s", i ? ", " : "", engine_->scenes().NameOf(i).c_str());
        }
        std::fprintf(stderr, ")\n");
        exitCode_ = 2;
        return false;
    }
    // --template K: the level counters point at template K before the game scene reads them.
    if (options_.startTemplate >= 0) hole::Settings::SetInt("_currentLevel", options_.startTemplate);
    if (!options_.startDelays.empty()) {
        delayRuns_ = std::make_unique<StartDelayRuns>(options_.startDelays);
        options_.levels = delayRuns_->runCount();
    }
    reporter_ = std::make_unique<LevelReporter>(options_);
    if (options_.autoplay != AutoplayMode::Off && !delayRuns_)
        pilot_ = std::make_unique<Autopilot>(options_.autoplay);
    std::string error;
    if (!engine_->scenes().LoadSceneNow(index, error)) {
        std::fprintf(stderr, "hole: scene '%s' does not load: %s\n", first.c_str(), error.c_str());
        exitCode_ = 3;
        return false;
    }
    return true;
}

bool GameApp::LimitsReached() const {
    if (options_.frames >= 0 && frames_ >= options_.frames) return true;
    if (options_.levels > 0 && reporter_ && reporter_->levelsEnded() >= options_.levels) return true;
    return engine_->quitRequested();
}

void GameApp::Loop() {
    while (!LimitsReached()) {
        Autopilot* pilot = delayRuns_ ? delayRuns_->BeforeFrame(*engine_, *reporter_) : pilot_.get();
        if (pilot && PilotMayTouch()) pilot->BeforeFrame(*engine_);
        if (windowed_) {
            RunWindowedFrame(*engine_);
        } else {
            engine_->Step();
        }
        ++frames_;
        reporter_->AfterFrame(*engine_);
        // A scene that fails to load on a switch is fatal for a run with limits (tests and CI).
        if (reporter_->sawFatalError()) {
            exitCode_ = 3;
            break;
        }
    }
    if (!options_.screenshot.empty()) {
        if (!SaveScreenshot(*engine_, options_.screenshot)) exitCode_ = exitCode_ ? exitCode_ : 4;
    }
}

int GameApp::Run() {
    if (!Setup()) return exitCode_;
    Loop();
    return exitCode_;
}

}  // namespace hole_app
