/*
 * Ends a running test: the shared isTesting flag is cleared first, so a second click returns early
 * and TestOffset is subtracted from the rig only once.
 */
#include "editor/BackToEditor.h"

#include "editor/TestGame.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

void BackToEditor::Start() {
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &BackToEditor::OnClock);
}

void BackToEditor::OnClock() {
    if (!TestGame::isTesting) return;
    TestGame::isTesting = false;
    if (hole::SceneObject* rig = TestGame::CameraRig())
        rig->transform().Translate(hole::Vector3::Zero() - TestGame::TestOffset(), hole::Space::World);
}
