#pragma once
// TestGame: the editor's test play, on the test button. A test run builds a fresh copy of the level
// in the test area, 200 units towards -x: the previous copy goes, the tool toggles switch off, a new
// level root is made under NewScene, the hole is reset and placed at the start of the drawn hole
// path, every registered object is copied in and switched from its editing to its playing state,
// and the camera rig moves to the test area (once: a second run without going back only rebuilds).
//
// Before a run the editor's level is written to the autosave in the data folder (EditorLevelFiles):
// a run ends with a reload that destroys the registered objects, and the reloaded editor reopens
// the autosave so the designer finds the level as it was. A freshly loaded editor scene has its
// camera rig in the editor area, so it clears isTesting.

#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
class Toggle;
}  // namespace hole

class TestGame : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<hole::SceneObject> NewScene;  // container of the test copy
    hole::TemplateRef NewPath;              // the level root made for every run
    std::vector<hole::Ref<hole::Toggle>> Toggles;

    // Set while the camera rig stands in the test area; lives for the whole run of the program.
    static inline bool isTesting = false;

    // The world's left times 200: where the test area lies from the editor area.
    static hole::Vector3 TestOffset();
    // The parent of the main camera (nullptr without one).
    static hole::SceneObject* CameraRig();

    // --- engine hooks ------------------------------------------------------------------------------
    // Creation: a freshly loaded editor has its rig in the editor area, so isTesting is cleared.
    void Awake() override;
    // First activation: a click on the own button runs a test.
    void Start() override;

    // A test run.
    void OnClock();

    // Switches a copy of a placed object to its playing state, shifted by `offset`: its first box
    // volume on, its first body driven by physics, its moving item's points and its tracks shifted
    // (and the item released when `release` is set).
    static void PrepareForPlay(hole::SceneObject& copy, hole::Vector3 offset, bool release);

    static void Reflect(hole::TypeBuilder<TestGame>& t);
};
