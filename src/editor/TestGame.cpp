/*
 * Builds a playable copy of the edited level beside the original. OnClock saves the work, clears
 * the last copy, switches the tools off, makes a level root, resets the player and then copies
 * each live registered object under that root. Positions, path points and tracks all shift by the
 * same TestOffset, so the copy keeps the layout of the original. The static isTesting flag records
 * whether the camera has moved across already.
 */
#include "editor/TestGame.h"

#include "editor/EditorCopy.h"
#include "editor/EditorLevelFiles.h"
#include "editor/SaveHandler.h"
#include "editor/TrackShift.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "editor/DrawHolePathHandler.h"
#include "paths/MovingItem.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

hole::Vector3 TestGame::TestOffset() {
    return hole::Vector3::Left() * 200.0f;
}

hole::SceneObject* TestGame::CameraRig() {
    hole::Camera* camera = hole::Camera::main();
    // A camera without a parent has no rig to move, so it counts as none.
    if (!camera || !camera->transform().parent()) return nullptr;
    return &camera->transform().parent()->gameObject();
}

void TestGame::Awake() {
    isTesting = false;
}

void TestGame::Start() {
    if (hole::Button* button = GetComponent<hole::Button>())
        button->onClick.AddListener(this, &TestGame::OnClock);
}

// An offset of zero switches the copy to play where it stands. With the test offset, a path point
// at (5, 0, 3) becomes (-195, 0, 3).
void TestGame::PrepareForPlay(hole::SceneObject& copy, hole::Vector3 offset, bool release) {
    hole::Rigidbody* body = copy.GetComponentInChildren<hole::Rigidbody>();
    MovingItem* item = copy.GetComponentInChildren<MovingItem>();
    hole::BoxCollider* box = copy.GetComponentInChildren<hole::BoxCollider>();
    if (box) box->SetEnabled(true);
    if (body) body->SetIsKinematic(false);
    if (item) {
        // Without release the item keeps the stopped state it was copied with.
        if (release) item->isStopped = false;
        for (hole::Vector3& point : item->MovePath) point = point + offset;
    }
    // A train's track is world positions fixed when it was made: it moves with the copy.
    if (offset != hole::Vector3::Zero()) TrackShift::Move(copy, offset);
}

void TestGame::OnClock() {
    hole::Engine& engine = hole::Engine::Get();
    // The designer's work first: the run ends with a reload that destroys the registered objects.
    if (EditorLevelFiles* files = EditorLevelFiles::Instance.get()) files->WriteAutosave();

    hole::SceneObject* container = NewScene.get();
    if (container) {
        // The index walk needs the children to stay attached while it runs; if they left at once,
        // the later ones would move down and some would be skipped.
        for (int i = 0; i < container->transform().childCount(); ++i)
            engine.Destroy(&container->transform().GetChild(i)->gameObject());
    }
    for (const hole::Ref<hole::Toggle>& toggle : Toggles) {
        hole::Toggle* t = toggle.get();
        if (!t || !t->isOn()) continue;
        // Switched quietly, then told once: the toggle's own setter would already notify.
        t->SetIsOnWithoutNotify(false);
        // Listeners hear of the change only here, after the toggle already reads as off.
        t->onValueChanged.Invoke(false);
    }
    hole::SceneObject* level = hole::Instantiate(NewPath, container ? &container->transform() : nullptr);
    if (level) level->transform().SetLocalPosition(hole::Vector3::Zero());

    if (GameManager* manager = GameManager::Instance.get()) {
        if (Player* player = manager->player.get()) {
            player->_currentIndex = 0;
            player->state = Player::State::DefaultMoving;
            player->IsTesting = true;
            player->_eatenBlocks = 0;
            // With no drawn path the player is reset but stays where it stands.
            if (!DrawHolePathHandler::path.empty())
                player->transform().SetPosition(DrawHolePathHandler::path.front() + TestOffset());
        }
    }

    // By index, as the registry stands; entries a reload left behind were pruned when it loaded.
    for (std::size_t i = 0; i < SaveHandler::objects.size(); ++i) {
        hole::SceneObject* source = SaveHandler::objects[i].get();
        // An object erased in this frame may still be reachable, and it must not appear in the
        // test copy.
        if (!source || source->IsDestroyed()) continue;
        hole::SceneObject* copy = EditorCopy::MakeAt(*source, source->transform().position() + TestOffset());
        if (level) copy->transform().SetParent(&level->transform(), true);
        // The same offset as the copy's own position, so that its path and tracks stay lined up
        // with it.
        PrepareForPlay(*copy, TestOffset(), true);
    }

    // Translate is relative, so moving the rig again on a second run would carry it 400 units away
    // instead of 200.
    if (!isTesting) {
        if (hole::SceneObject* rig = CameraRig())
            rig->transform().Translate(TestOffset(), hole::Space::World);
        isTesting = true;
    }
}

void TestGame::Reflect(hole::TypeBuilder<TestGame>& t) {
    t.Field("NewScene", &TestGame::NewScene)
        .Field("NewPath", &TestGame::NewPath)
        .Field("Toggles", &TestGame::Toggles)
        .Method("OnClock", &TestGame::OnClock);
}
