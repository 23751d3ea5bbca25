#include "hole/HoleShredder.h"

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "gameplay/VibrationManager.h"
#include "hole/CollectableV2.h"
#include "hole/DangerItem.h"
#include "hole/HolableTag.h"
#include "hole/WinObject.h"
#include "paths/MovingItem.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

void HoleShredder::OnTriggerEnter(hole::Collider& other) {
    Consume(other.gameObject());
}

bool HoleShredder::Consumes(const hole::SceneObject& object) {
    return object.CompareTag(kHolableTag);
}

void HoleShredder::Consume(hole::SceneObject& object) {
    if (!Consumes(object)) return;

    const DangerItem* danger = object.GetComponent<DangerItem>();
    const WinObject* win = object.GetComponent<WinObject>();
    MovingItem* moving = object.GetComponent<MovingItem>();
    const CollectableV2* collectable = object.GetComponent<CollectableV2>();

    // Without a game controller (a scene being edited) the object is still consumed; nothing is decided.
    GameManager* manager = GameManager::Instance.get();
    // HandleWin marks the level over first, so an object that is both a win and a danger object wins.
    if (manager && win) manager->HandleWin();
    if (manager && danger) {
        manager->HandleFail();
    } else if (Player* player = manager ? manager->player.get() : nullptr) {
        player->OnBlockEaten();
    }
    if (moving) moving->TotalStatic = true;
    if (!danger && !collectable) hole::Destroy(&object);
    if (VibrationManager* vibration = manager ? manager->vibration.get() : nullptr)
        vibration->HandleCollect();
}
