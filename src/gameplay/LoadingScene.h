#pragma once
// LoadingScene: the loading screen of the start-up scene. It spins its image, loads the game scene
// (build scene 1) in the background with its activation held back, starts the game-analytics client,
// and allows the activation in the first frame in which the load has reached 0.9.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace hole {
template <class T>
class TypeBuilder;
class AsyncOperation;
class Image;
}  // namespace hole

class LoadingScene : public hole::Component {
public:
    // The build scene the loading screen hands over to.
    static constexpr int GameSceneIndex = 1;
    // Degrees the spinner turns about its own z axis per frame, whatever the frame time.
    static constexpr float SpinStep = 7.0f;

private:
    // Declared, never used: the loading routine keeps its own handle.
    std::shared_ptr<hole::AsyncOperation> _loadingOperation;

public:
    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<hole::Image> loadingText;  // the spinner

    // --- engine hooks ------------------------------------------------------------------------------
    // Background loading at high priority, then the loading routine.
    void Start() override;
    // Turns the spinner by SpinStep.
    void Update() override;

    // Waits a frame, starts the load held back, starts game analytics, allows the activation once
    // the load has reached 0.9, and ends when the load is done.
    hole::Routine LoadScene();
    // One frame of the loading routine: true once the load is done; otherwise allows the activation
    // when the progress has reached 0.9.
    static bool StepLoad(hole::AsyncOperation& operation);

    static void Reflect(hole::TypeBuilder<LoadingScene>& t);
};
