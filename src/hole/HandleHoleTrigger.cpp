/*
 * Routes trigger contacts to the movement components of the object touched. Enter, stay and exit
 * share the IsEligible test, so an object refused on entry is also left alone later while its tag
 * and flags stay the same. Enter swaps the layer and halts or redirects motion, stay repeats the
 * pull, and exit swaps the layer back and restarts motion. Collectable blocks are handed over on
 * entry only, and need the game manager's player.
 */
#include "hole/HandleHoleTrigger.h"

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "hole/CollectableV2.h"
#include "hole/DangerItem.h"
#include "hole/HolableTag.h"
#include "paths/MoveByPath.h"
#include "paths/MovingItem.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/Collider.h"

void HandleHoleTrigger::Reflect(hole::TypeBuilder<HandleHoleTrigger>& t) {
    t.Field("LayerOnEnter", &HandleHoleTrigger::LayerOnEnter)
        .Field("LayerOnExit", &HandleHoleTrigger::LayerOnExit)
        .Field("ForEnemy", &HandleHoleTrigger::ForEnemy);
}

void HandleHoleTrigger::OnTriggerEnter(hole::Collider& other) {
    HandleEnter(other.gameObject());
}

void HandleHoleTrigger::OnTriggerStay(hole::Collider& other) {
    HandleStay(other.gameObject());
}

void HandleHoleTrigger::OnTriggerExit(hole::Collider& other) {
    HandleExit(other.gameObject());
}

bool HandleHoleTrigger::IsEligible(const hole::SceneObject& object) const {
    if (const DangerItem* danger = object.GetComponent<DangerItem>()) {
        if (!ForEnemy && !danger->HideItem) return false;
    }
    return object.CompareTag(kHolableTag);
}

void HandleHoleTrigger::HandleEnter(hole::SceneObject& object) {
    if (!IsEligible(object)) return;
    // Only the expected layer is swapped, so an object on some third layer keeps it.
    if (object.layer() == LayerOnExit) object.SetLayer(LayerOnEnter);
    if (MovingItem* moving = object.GetComponent<MovingItem>()) moving->StopMoving();
    if (MoveByPath* follower = object.GetComponent<MoveByPath>()) {
        follower->StopMoving();
        follower->ForceToHole(transform().position());
    }
    if (CollectableV2* collectable = object.GetComponent<CollectableV2>()) {
        GameManager* manager = GameManager::Instance.get();
        // HandleExit does not undo this: a forced block goes on sinking to its end after leaving
        // the volume.
        if (Player* player = manager ? manager->player.get() : nullptr) collectable->ForceToHole(*player);
    }
}

void HandleHoleTrigger::HandleStay(hole::SceneObject& object) {
    if (!IsEligible(object)) return;
    // Read again on each call, so the pull follows a hole that moves.
    const hole::Vector3 holePos = transform().position();
    if (MoveByPath* follower = object.GetComponent<MoveByPath>()) follower->ForceToHole(holePos);
    // Pulls the block towards the hole every step it stays.
    if (MovingItem* moving = object.GetComponent<MovingItem>()) moving->ForceToHole(holePos);
}

void HandleHoleTrigger::HandleExit(hole::SceneObject& object) {
    if (!IsEligible(object)) return;
    // A layer set elsewhere in the meantime is left as it is.
    if (object.layer() == LayerOnEnter) object.SetLayer(LayerOnExit);
    if (MovingItem* moving = object.GetComponent<MovingItem>()) moving->StartMoving();
    if (MoveByPath* follower = object.GetComponent<MoveByPath>()) follower->StartMoving();
}
