#include "app/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/BuildScenes.h"
#include "app/InterstitialOverlay.h"
#include "app/LevelReporter.h"
#include "app/RegisterTypes.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/RunDigest.h"
#include "app/StartDelayRuns.h"
#include "app/Systems.h"
#include "levels/LevelGenerator.h"
#include "platform/assets/LoadError.h"
#include "platform/assets/Template.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Window.h"
#include "platform/storage/DataFolder.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"
#include "platform/storage/Settings.h"
#include "services/GameInitialManager.h"
#include "services/DoOnMainThread.h"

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

// A fresh folder of its own for a replay, so that it starts from nothing and leaves the player's
// progress alone.
std::filesystem::path MakeScratchFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "hole-replay-XXXXXX").string();
    if (error || !mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    Shutdown();
}

void GameApp::Shutdown() {
    delayRuns_.reset();
    // No new service work; what the workers are doing finishes, and the main-thread tasks they
    // queued get one last pass while the scenes they may touch still exist.
    hole::Services::BeginShutdown();
    hole::ServiceWorkers::WaitIdle();
    if (engine_) Tandrel::Utils::DoOnMainThread::DrainAtExit();
    pilot_.reset();
    reporter_.reset();
    engine_.reset();
    // The scenes are gone: workers are joined, then the clients and their store close.
    hole::Services::Shutdown();
    if (const std::size_t dropped = Tandrel::Utils::DoOnMainThread::DiscardTasks())
        hole::Log::Warning(std::to_string(dropped) +
                           " main-thread task(s) queued during the exit were dropped");
    hole::Settings::Close();
    hole::Log::CloseFile();
    if (!scratchData_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(scratchData_, error);
        scratchData_.clear();
    }
}

bool GameApp::ApplyReplayFile() {
    namespace fs = std::filesystem;
    const std::string file = options_.replayFile;
    ReplayTimeline timeline;
    try {
        timeline = ReadReplayFile(file);
    } catch (const ReplayFileError& e) {
        std::fprintf(stderr, "hole: %s\n", e.what());
        exitCode_ = 2;
        return false;
    }
    const ReplayHeader& header = timeline.header;
    const std::vector<hole::SceneManager::Entry> scenes = BuildSceneList();
    if (std::none_of(scenes.begin(), scenes.end(),
                     [&](const hole::SceneManager::Entry& entry) { return entry.name == header.scene; })) {
        std::fprintf(stderr, "hole: %s:1: there is no scene '%s' in the build\n", file.c_str(),
                     header.scene.c_str());
        exitCode_ = 2;
        return false;
    }
    options_.scene = header.scene;
    options_.startTemplate = header.startTemplate;
    replayCompleted_ = header.completed;
    if (!header.levelFile.empty()) {
        fs::path level = header.levelFile;
        if (level.is_relative()) level = fs::path(file).parent_path() / level;
        std::error_code error;
        if (!fs::is_regular_file(level, error)) {
            std::fprintf(stderr, "hole: %s:1: there is no level file %s\n", file.c_str(),
                         level.string().c_str());
            exitCode_ = 2;
            return false;
        }
        options_.levelFile = level.string();
    }
    if (timeline.endFrame) {
        if (options_.frames < 0 || *timeline.endFrame < options_.frames) options_.frames = *timeline.endFrame;
    } else {
        std::fprintf(
            stderr,
            "hole: warning: %s has no end line (its recording was cut short): after its touches the run "
            "goes on until its limits\n",
            file.c_str());
    }
    if (options_.dataDir.empty()) {
        scratchData_ = MakeScratchFolder();
        if (scratchData_.empty()) {
            std::fprintf(stderr,
                         "hole: no temporary folder for the replay's data (give one with --data-dir)\n");
            exitCode_ = 2;
            return false;
        }
        options_.dataDir = scratchData_.string();
    }
    replay_ = std::make_unique<ReplayPlayer>(std::move(timeline.touches));
    return true;
}

bool GameApp::StartRecording() {
    ReplayHeader header;
    header.scene = options_.scene.empty() ? BuildSceneList().front().name : options_.scene;
    header.startTemplate = hole::Settings::GetInt(LevelGenerator::kCurrentLevelKey);
    header.completed = hole::Settings::GetInt(LevelGenerator::kCurrentLevelDisplayKey);
    if (!options_.levelFile.empty())
        header.levelFile = std::filesystem::absolute(options_.levelFile).string();
    recorder_ = std::make_unique<ReplayRecorder>(options_.recordFile, header);
    std::string error;
    if (!recorder_->Open(error)) {
        std::fprintf(stderr, "hole: cannot record to %s: %s\n", options_.recordFile.c_str(), error.c_str());
        recorder_.reset();
        exitCode_ = 2;
        return false;
    }
    return true;
}

bool GameApp::Setup() {
    if (!options_.replayFile.empty() && !ApplyReplayFile()) return false;
    simulatedClock_ = replay_ || !options_.recordFile.empty();
    hole::RuntimePlatform platform = hole::RuntimePlatform::Desktop;
    hole::Application::ParsePlatform(options_.platform, platform);
    hole::Application::SetPlatform(platform);
    if (!options_.dataDir.empty()) hole::DataFolder::SetPath(options_.dataDir);
    hole::Log::OpenFile((hole::DataFolder::Path() / "hole.log").string());
    // Service chatter and progress go to the log file; stderr carries warnings and errors.
    hole::Log::SetEchoMessages(options_.verbose);

    // A scene the build does not have fails before anything else is said or started.
    const std::vector<hole::SceneManager::Entry> scenes = BuildSceneList();
    const std::string first = options_.scene.empty() ? scenes.front().name : options_.scene;
    const auto known =
        std::find_if(scenes.begin(), scenes.end(),
                     [&](const hole::SceneManager::Entry& entry) { return entry.name == first; });
    if (known == scenes.end()) {
        std::string names;
        for (const hole::SceneManager::Entry& entry : scenes)
            names += (names.empty() ? "" : ", ") + entry.name;
        std::fprintf(stderr, "hole: there is no scene '%s' in the build (%s)\n", first.c_str(),
                     names.c_str());
        exitCode_ = 2;
        return false;
    }

    RegisterAllTypes();
    hole::Services::SetOffline(options_.offline);

    windowed_ = !options_.headless && DisplayAvailable();
    if (!options_.headless && !windowed_) {
        if (options_.windowRequested) {
            std::fprintf(stderr, "hole: no display to open a window on\n");
            exitCode_ = 2;
            return false;
        }
        options_.headless = true;
        if (replay_) {
            std::printf("hole: no display: replaying headless\n");
        } else {
            std::printf("hole: no display: running headless with the autopilot\n");
            if (options_.autoplay == AutoplayMode::Off) options_.autoplay = AutoplayMode::Pilot;
            if (options_.levels < 0 && options_.frames < 0) options_.levels = 10;
        }
    } else if (options_.headless && options_.autoplay == AutoplayMode::Off && options_.frames < 0 &&
               !replay_ && options_.steps < 0) {
        std::fprintf(stderr,
                     "hole: warning: --headless without --autoplay or --frames: nothing will touch the "
                     "screen, so the game waits at its first touch until it is stopped\n");
    }

    // Headless runs are on the simulated clock and in lockstep: the same command gives the same run.
    // So are recorded and replayed ones in a window, so that a recording plays back frame for frame.
    hole::EngineConfig config;
    config.lockstep = options_.headless || simulatedClock_;
    engine_ = std::make_unique<hole::Engine>(config);
    if (!InstallSystems(*engine_, options_, windowed_)) {
        exitCode_ = 2;
        return false;
    }
    if (options_.printHash || options_.steps > 0) digest_ = engine_->AddSystem(std::make_unique<RunDigest>());
    engine_->scenes().SetBuildScenes(scenes);
    // A drawn advert takes the touches it covers in a window but not headless, so recorded and
    // replayed runs draw none: every touch reaches the game, as in the headless run.
    if (windowed_ && !simulatedClock_) InstallInterstitialOverlay();
    if (windowed_ && replay_) {
        if (hole::Window* window = GameWindow()) window->SetPointerIgnored(true);
    }
    const int index = engine_->scenes().IndexOf(first);
    // --template K: the level counters point at template K before the game scene reads them.
    if (replay_) {
        // The replay starts from the counters the recording started from.
        hole::Settings::SetInts({{LevelGenerator::kCurrentLevelKey, options_.startTemplate},
                                 {LevelGenerator::kCurrentLevelDisplayKey, replayCompleted_}});
    } else if (options_.startTemplate >= 0) {
        hole::Settings::SetInt(LevelGenerator::kCurrentLevelKey, options_.startTemplate);
    }
    // --level-file F: the one level the game scene plays, checked before anything starts.
    if (!options_.levelFile.empty()) {
        try {
            LevelGenerator::OnlyLevel =
                hole::TemplateRef::FromFile(std::filesystem::absolute(options_.levelFile).string());
        } catch (const hole::LoadError& e) {
            std::fprintf(stderr, "hole: the level file does not load: %s\n", e.what());
            exitCode_ = 3;
            return false;
        }
    }
    if (!options_.startDelays.empty()) {
        delayRuns_ = std::make_unique<StartDelayRuns>(options_.startDelays, options_.runLimitSeconds);
        options_.levels = delayRuns_->runCount();
    }
    if (!options_.recordFile.empty() && !StartRecording()) return false;
    reporter_ = std::make_unique<LevelReporter>(options_);
    if (options_.autoplay != AutoplayMode::Off && !delayRuns_)
        pilot_ = std::make_unique<Autopilot>(options_.autoplay);
    std::string error;
    if (!engine_->scenes().LoadSceneNow(index, error)) {
        std::fprintf(stderr, "hole: scene '%s' does not load: %s\n", first.c_str(), error.c_str());
        exitCode_ = 3;
        return false;
    }
    // --console: the start-up manager shows the console's object when it starts.
    if (options_.console) {
        for (auto* startup : engine_->FindObjectsOfType<Tandrel::Utils::GameInitialManager>(true))
            startup->isShowGM = true;
    }
    return true;
}

bool GameApp::LimitsReached() const {
    if (options_.frames >= 0 && frames_ >= options_.frames) return true;
    if (options_.levels > 0 && reporter_ && reporter_->levelsEnded() >= options_.levels) return true;
    if (delayRuns_ && delayRuns_->done()) return true;
    if (options_.steps > 0 && digest_ && digest_->steps() >= options_.steps) return true;
    return engine_->quitRequested();
}

void GameApp::Loop() {
    while (!LimitsReached()) {
        if (recorder_) recorder_->BeforeFrame();
        if (replay_) replay_->BeforeFrame(frames_);
        Autopilot* pilot = delayRuns_ ? delayRuns_->BeforeFrame(*engine_, *reporter_) : pilot_.get();
        if (pilot && PilotMayTouch()) pilot->BeforeFrame(*engine_);
        if (windowed_) {
            RunWindowedFrame(*engine_, simulatedClock_);
        } else {
            engine_->Step();
        }
        if (recorder_) recorder_->AfterFrame(frames_);
        ++frames_;
        reporter_->AfterFrame(*engine_);
        // A scene that fails to load on a switch is fatal for a run with limits (tests and CI).
        if (reporter_->sawFatalError()) {
            exitCode_ = 3;
            break;
        }
    }
    if (recorder_) recorder_->Finish(frames_);
    if (digest_) {
        std::printf("%s\n", digest_->Line(*reporter_).c_str());
        std::fflush(stdout);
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
