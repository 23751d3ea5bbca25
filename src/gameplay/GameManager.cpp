#include "gameplay/GameManager.h"

#include "gameplay/Player.h"
#include "gameplay/Sprites.h"
#include "gameplay/UI.h"
#include "gameplay/UIProgression.h"
#include "editor/TestGame.h"
#include "levels/LevelGenerator.h"
#include "paths/MovePath.h"
#include "paths/MovingItem.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace {

void LogProgression(hole::ProgressionStatus status) {
    try {
        hole::Services::GameAnalytics().AddProgressionEvent(status, LevelGenerator::ProgressionName());
    } catch (const std::exception& e) {
        hole::Log::Warning(std::string("GameManager: progression event dropped: ") + e.what());
    }
}

}  // namespace

void GameManager::Awake() {
    Instance = this;
    Sprites = GetComponent<::Sprites>();
    hole::Application::SetTargetFrameRate(60);
    if (::LevelGenerator* generator = LevelGenerator.get()) generator->OnStart();
}

void GameManager::Start() {
    if (Player* hole = player.get()) {
        if (::LevelGenerator* generator = LevelGenerator.get()) {
            if (MovePath* level = generator->CurrentLevel.get()) hole->InitLevel(*level);
        }
    }
}

void GameManager::OnApplicationPause(bool /*isPaused*/) {}

void GameManager::StartGame() {
    if (UI* ui = UI::Instance.get()) ui->OpenUI(UI::UiType::InGameMenu);
    if (Player* hole = player.get()) hole->state = Player::State::DefaultMoving;
    for (MovingItem* item : hole::Engine::Get().FindObjectsOfType<MovingItem>()) item->isStopped = false;
}

void GameManager::HandleInputDown() {
    Player* hole = player.get();
    if (!hole) return;
    if (hole->state == Player::State::Failed) {
        ReloadActiveScene();
        return;
    }
    if (!_isGameStarted) {
        StartGame();
        _isGameStarted = true;
    }
    hole->state = Player::State::HoldMoving;
}

void GameManager::HandleInputUp() {
    Player* hole = player.get();
    if (hole && hole->state != Player::State::Failed) hole->state = Player::State::DefaultMoving;
}

void GameManager::HandleCollect(std::int32_t itemType) {
    Player* hole = player.get();
    if (!hole) return;
    hole->AnimateCollect();
    if (itemType == 1) hole->SetInvincible();
}

void GameManager::HandleFail() {
    Player* hole = player.get();
    if (!hole || hole->state == Player::State::Failed) return;
    LogProgression(hole::ProgressionStatus::Fail);
    if (TestGame::isTesting || IsBrannocLevels) {
        hole->state = Player::State::Failed;
        if (hole::SceneObject* panel = failed.get()) panel->SetActive(true);
    }
    ReloadAfter(1.0f);
}

void GameManager::HandleWin() {
    Player* hole = player.get();
    if (!hole || hole->state == Player::State::Failed) return;
    hole->state = Player::State::Failed;
    if (hole::SceneObject* panel = Win.get()) panel->SetActive(true);
    LogProgression(hole::ProgressionStatus::Complete);
    if (LevelGenerator::_currentLevelDisplay >= 1)
        hole::Services::AdMediation().ShowInterstitial("Level_Complete");
    if (::LevelGenerator* generator = LevelGenerator.get()) generator->OnLevelComplete();
    ReloadAfter(2.0f);
}

void GameManager::ReloadActiveScene() {
    hole::Engine& engine = hole::Engine::Get();
    engine.scenes().LoadScene(engine.activeScene().name());
}

void GameManager::ReloadAfter(float /*seconds*/) {}

void GameManager::Reflect(hole::TypeBuilder<GameManager>& t) {
    t.Field("failed", &GameManager::failed)
        .Field("Win", &GameManager::Win)
        .Field("player", &GameManager::player)
        .Field("LevelGenerator", &GameManager::LevelGenerator)
        .Field("IsEditor", &GameManager::IsEditor)
        .Field("IsBrannocLevels", &GameManager::IsBrannocLevels)
        .Field("WinEffect", &GameManager::WinEffect)
        .Method("StartGame", &GameManager::StartGame)
        .Method("HandleInputDown", &GameManager::HandleInputDown)
        .Method("HandleInputUp", &GameManager::HandleInputUp)
        .Method("HandleFail", &GameManager::HandleFail)
        .Method("HandleWin", &GameManager::HandleWin)
        .Method("TriggerNoInputFail", &GameManager::TriggerNoInputFail)
        .Method("UpdateUI", &GameManager::UpdateUI);
}
