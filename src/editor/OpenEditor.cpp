#include "editor/OpenEditor.h"

#include "editor/TestGame.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

void OpenEditor::Start() {
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &OpenEditor::Open);
}

void OpenEditor::Open() {
    // The game's fail handling reads the flag: it must not think a test is running there.
    TestGame::isTesting = false;
    hole::Engine::Get().scenes().LoadScene(kGameSceneIndex);
}
