/*
 * Turns a button press into a level reset followed by an asynchronous scene load. Start connects
 * the button, OnClick resets the level and keeps the load's handle, and Update uses that handle to
 * refresh the label each frame. Until a press sets the handle, Update does nothing.
 */
#include "gameplay/LoadScene.h"

#include "gameplay/GameManager.h"
#include "levels/LevelGenerator.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void LoadScene::Start() {
    // On an object without a button nothing is connected, and OnClick then runs only if called by
    // other means.
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &LoadScene::OnClick);
}

void LoadScene::Update() {
    if (!_loading) return;
    if (hole::Text* label = bg.get()) {
        // Appended, not `" " + ...`: GCC 12 reports a false -Wrestrict for that form.
        std::string text = " ";
        text += hole::NumberText::Format(_loading->progress());
        label->text = std::move(text);
    }
}

void LoadScene::OnClick() {
    GameManager* manager = GameManager::Instance.get();
    // A missing manager and a manager without a generator both lead to the fallback branch.
    if (LevelGenerator* generator = manager ? manager->LevelGenerator.get() : nullptr) {
        generator->ResetLevel();
    } else {
        // No game manager here: the counter is class-wide and stored, so reset it as ResetLevel does.
        LevelGenerator::_currentLevel = 0;
        hole::Settings::SetInt(LevelGenerator::kCurrentLevelKey, 0);
    }
    // The reset comes first, so the level counter is already 0 when the load begins.
    _loading = hole::Engine::Get().scenes().LoadSceneAsync(SceneIndex);
    if (hole::Image* overlay = Bg.get()) overlay->gameObject().SetActive(true);
}

void LoadScene::Reflect(hole::TypeBuilder<LoadScene>& t) {
    t.Field("SceneIndex", &LoadScene::SceneIndex)
        .Field("Bg", &LoadScene::Bg)
        .Field("bg", &LoadScene::bg)
        .Method("OnClick", &LoadScene::OnClick);
}
