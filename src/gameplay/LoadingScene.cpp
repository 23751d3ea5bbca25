#include "gameplay/LoadingScene.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"

void LoadingScene::Start() {
    hole::Engine::Get().scenes().backgroundLoadingPriority = hole::ThreadPriority::High;
    StartRoutine(LoadScene());
}

void LoadingScene::Update() {
    if (hole::Image* spinner = loadingText.get())
        spinner->transform().Rotate(hole::Vector3(0.0f, 0.0f, SpinStep), hole::Space::Self);
}

hole::Routine LoadingScene::LoadScene() {
    co_await hole::NextFrame{};
    const std::shared_ptr<hole::AsyncOperation> operation =
        hole::Engine::Get().scenes().LoadSceneAsync(GameSceneIndex);
    if (!operation) co_return;  // not in the build: the scene manager has logged it
    operation->allowSceneActivation = false;
    hole::Services::GameAnalytics().Initialize();
    while (!StepLoad(*operation)) co_await hole::NextFrame{};
}

bool LoadingScene::StepLoad(hole::AsyncOperation& operation) {
    if (operation.isDone()) return true;
    // Held back, the progress stops at 0.9: this is the first frame it could go further.
    if (operation.progress() >= 0.9f) operation.allowSceneActivation = true;
    return false;
}

void LoadingScene::Reflect(hole::TypeBuilder<LoadingScene>& t) {
    t.Field("loadingText", &LoadingScene::loadingText);
}
