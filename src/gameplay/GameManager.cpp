/*
 * Drives a level from its start to the reload that ends it. Awake runs the generator's OnStart
 * before Start hands CurrentLevel to the hole, and that order must stay. Input and level events
 * work through the player's state: Failed marks the end after a win as well, so later wins, fails
 * and releases are ignored and the next press reloads at once. Calls to outside services go
 * through CallService, which logs their exceptions instead of passing them on.
 */
#include "gameplay/GameManager.h"

#include "gameplay/Player.h"
#include "gameplay/Sprites.h"
#include "gameplay/UI.h"
#include "gameplay/UIProgression.h"
#include "gameplay/VibrationManager.h"
#include "editor/TestGame.h"
#include "levels/LevelGenerator.h"
#include "platform/assets/LoadError.h"
#include "paths/MovePath.h"
#include "paths/MovingItem.h"
#include "debug/IJsonSerializable.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/JsonText.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/crypto/Base64.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"

namespace {

// Outside clients report nothing back; a failure of one never stops the level flow.
template <class F>
void CallService(const char* what, F&& call) {
    try {
        // Runs before CallService returns, so callers may capture locals by reference, as Awake
        // does with `keys`.
        call();
    } catch (const std::exception& e) {
        hole::Log::Warning(std::string("GameManager: ") + what + " failed: " + e.what());
    } catch (...) {
        hole::Log::Warning(std::string("GameManager: ") + what + " failed");
    }
}

void LogProgression(hole::ProgressionStatus status) {
    CallService("progression event", [status] {
        // The level name is fetched inside the callable, so an exception from ProgressionName is
        // caught too.
        hole::Services::GameAnalytics().AddProgressionEvent(status, LevelGenerator::ProgressionName());
    });
}

const std::vector<std::string>& AdUnits() {
    static const std::vector<std::string> units{"interstitial"};
    return units;
}

}  // namespace

void GameManager::Awake() {
    Instance = this;
    Sprites = GetComponent<::Sprites>();
    hole::Application::SetTargetFrameRate(60);
    // The leading :: is needed because the member LevelGenerator hides the class of the same name
    // here; Sprites above is the same case.
    if (::LevelGenerator* generator = LevelGenerator.get()) generator->OnStart();

    const hole::RuntimePlatform platform = hole::Application::platform();
    const hole::ServiceSettings& keys = hole::Services::Settings();
    if (platform == hole::RuntimePlatform::IPhone) {
        CallService("ad mediation start", [&] {
            hole::Services::AdMediation().Init(keys.Text("ad_mediation_app_key_ios"), AdUnits());
        });
    }
    // Outside the platform tests, so the key is set on other platforms too, and on iPhone before
    // the launch is tracked below.
    CallService("attribution key",
                [&] { hole::Services::Attribution().SetDeveloperKey(keys.Text("attribution_dev_key")); });
    if (platform == hole::RuntimePlatform::IPhone) {
        CallService("attribution launch", [&] {
            hole::Services::Attribution().SetAppId(keys.Text("ios_store_app_id"));
            hole::Services::Attribution().TrackAppLaunch();
        });
        return;
    }
    if (platform == hole::RuntimePlatform::Android) {
        CallService("ad mediation start", [&] {
            hole::Services::AdMediation().Init(keys.Text("ad_mediation_app_key_android"), AdUnits());
        });
    }
}

void GameManager::Start() {
    // The local `hole` does not hide the namespace in names such as hole::Engine, because lookup
    // before :: ignores variables.
    if (Player* hole = player.get()) {
        if (::LevelGenerator* generator = LevelGenerator.get()) {
            if (MovePath* level = generator->CurrentLevel.get()) hole->InitLevel(*level);
        }
    }
    CallService("interstitial load", [] { hole::Services::AdMediation().LoadInterstitial(); });
}

void GameManager::OnApplicationPause(bool isPaused) {
    CallService("ad mediation pause",
                [isPaused] { hole::Services::AdMediation().OnApplicationPause(isPaused); });
}

// Leaves _isGameStarted alone; HandleInputDown sets it, so a direct call does not mark the game as
// started.
void GameManager::StartGame() {
    if (UI* ui = UI::Instance.get()) ui->OpenUI(UI::UiType::InGameMenu);
    if (Player* hole = player.get()) hole->state = Player::State::DefaultMoving;
    for (MovingItem* item : hole::Engine::Get().FindObjectsOfType<MovingItem>()) item->isStopped = false;
}

void GameManager::HandleInputDown() {
    Player* hole = player.get();
    if (!hole) return;
    // After the end a press reloads without waiting for the delay; the pending delay tween goes
    // with the old scene.
    if (hole->state == Player::State::Failed) {
        ReloadActiveScene();
        return;
    }
    if (!_isGameStarted) {
        StartGame();
        _isGameStarted = true;
    }
    // Follows StartGame on purpose: that sets DefaultMoving, but the press is still held, so
    // HoldMoving must win.
    hole->state = Player::State::HoldMoving;
}

void GameManager::HandleInputUp() {
    Player* hole = player.get();
    // Without the Failed test, letting go after the level has ended would set the hole moving
    // again.
    if (hole && hole->state != Player::State::Failed) hole->state = Player::State::DefaultMoving;
}

void GameManager::HandleCollect(std::int32_t itemType) {
    if (VibrationManager* haptics = vibration.get()) haptics->HandleCollect();
    Player* hole = player.get();
    if (!hole) return;
    hole->AnimateCollect();
    if (itemType == kInvincibleItem) hole->SetInvincible();
}

void GameManager::HandleFail() {
    Player* hole = player.get();
    // Failed is also set by a win, so a fail arriving during the win delay is ignored.
    if (!hole || hole->state == Player::State::Failed) return;
    LogProgression(hole::ProgressionStatus::Fail);
    // In other scenes a fail only logs the event and schedules the reload; the hole's state and
    // the panel are left untouched here.
    if (TestGame::isTesting || IsBrannocLevels) {
        hole->state = Player::State::Failed;
        if (VibrationManager* haptics = vibration.get()) haptics->HandleFail();
        if (hole::SceneObject* panel = failed.get()) panel->SetActive(true);
    }
    ReloadAfter(1.0f);
}

void GameManager::Validate(const std::string& file) const {
    std::string missing;
    if (!player) missing += "'player' (the hole)";
    // Collects both names before throwing, with the comma only when needed: if both are missing
    // the text ends in "'player' (the hole), 'LevelGenerator'".
    if (!LevelGenerator) missing += std::string(missing.empty() ? "" : ", ") + "'LevelGenerator'";
    if (missing.empty()) return;
    throw hole::LoadError(file + ": object '" + gameObject().name() +
                          "': the game controller needs references that are not set: " + missing);
}

void GameManager::HandleWin() {
    Player* hole = player.get();
    if (!hole || hole->state == Player::State::Failed) return;
    // Set before anything else so that a second win, or a fail, returns at the check above.
    hole->state = Player::State::Failed;
    if (VibrationManager* haptics = vibration.get()) haptics->HandleFail();
    if (hole::SceneObject* panel = Win.get()) panel->SetActive(true);
    LogProgression(hole::ProgressionStatus::Complete);
    // No interstitial while the display counter is 0. The counter is read, and the completion
    // logged, before OnLevelComplete gets a chance to change the level data.
    if (LevelGenerator::_currentLevelDisplay >= 1) {
        CallService("interstitial show",
                    [] { hole::Services::AdMediation().ShowInterstitial("Level_Complete"); });
    }
    if (::LevelGenerator* generator = LevelGenerator.get()) generator->OnLevelComplete();
    if (UI* ui = UI::Instance.get()) {
        if (UIProgression* progression = ui->Progression.get()) progression->UpdateFillAmount(1.0f);
    }
    ReloadAfter(2.0f);
    const hole::Vector3 at = hole->transform().position();
    for (std::size_t i = 0; i < WinEffect.size(); ++i) {
        // Unset entries are skipped but still count for the height: with only entries 0 and 2 set,
        // the effects stand 0 and 2 units above the hole.
        if (!WinEffect[i].IsSet()) continue;
        if (hole::SceneObject* effect = hole::Instantiate(WinEffect[i])) {
            effect->transform().SetPosition(at + hole::Vector3(0.0f, static_cast<float>(i), 0.0f));
        }
    }
}

void GameManager::ReloadActiveScene() {
    hole::Engine& engine = hole::Engine::Get();
    engine.scenes().LoadScene(engine.activeScene().name());
}

// The move is used as a timer, with `seconds` as its duration, though the manager's object really
// travels to the origin. The callback captures nothing, which works because ReloadActiveScene is
// static.
void GameManager::ReloadAfter(float seconds) {
    // The tween belongs to this object: when the scene goes first, it dies without completing.
    hole::Tween::Move(gameObject(), hole::Vector3::Zero(), seconds).SetSnapping(false).OnComplete([] {
        ReloadActiveScene();
    });
}

void GameManager::DebugSave() {
    nlohmann::json snapshot = nlohmann::json::array();
    for (IJsonSerializable* part : hole::Engine::Get().FindObjectsOfType<IJsonSerializable>())
        snapshot.push_back(part->SerializeClass());
    // The text is built once so that both messages carry the same snapshot; with no parts they are
    // "[]" and "W10=".
    const std::string text = hole::JsonText::Compact(snapshot);
    hole::Log::Message(text);
    hole::Log::Message(Base64Encode(text));
}

std::string GameManager::Base64Encode(const std::string& plainText) {
    return hole::Base64::Encode(std::string_view(plainText));
}

std::string GameManager::Base64Decode(const std::string& base64EncodedData) {
    std::string why;
    const std::optional<hole::Bytes> bytes = hole::Base64::Decode(base64EncodedData, &why);
    // Decode reports a fault through an empty result and `why`; here it becomes an exception.
    if (!bytes) throw std::invalid_argument(why);
    std::string text = hole::TextOf(*bytes);
    // Valid Base64 may still hold other bytes: "/w==" decodes to 0xFF, which cannot occur in
    // UTF-8, and is refused here.
    if (!hole::IsValidUtf8(text)) throw std::invalid_argument("The decoded Base-64 bytes are not UTF-8 text");
    return text;
}

// Scene data refers to these fields and methods by the quoted names, so they must stay as they are
// even if a member is renamed. Sprites and _isGameStarted are not registered; Awake and
// HandleInputDown set them at run time.
void GameManager::Reflect(hole::TypeBuilder<GameManager>& t) {
    t.Field("failed", &GameManager::failed)
        .Field("Win", &GameManager::Win)
        .Field("vibration", &GameManager::vibration)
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
        .Method("UpdateUI", &GameManager::UpdateUI)
        .Method("DebugSave", &GameManager::DebugSave);
}
