/*
 * Turns a collision or trigger contact with the player into one report to the game manager, then
 * destroys the object. Both events lead to HandleCollect, which checks for an earlier take, then
 * for the Player, and only then reports.
 */
#include "hole/Collectable.h"

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

void Collectable::Reflect(hole::TypeBuilder<Collectable>& t) {
    t.Field("itemType", &Collectable::itemType);
}

void Collectable::OnCollisionEnter(const hole::Collision& collision) {
    if (collision.collider) HandleCollect(*collision.collider);
}

void Collectable::OnTriggerEnter(hole::Collider& other) {
    HandleCollect(other);
}

void Collectable::HandleCollect(hole::Collider& other) {
    // The hole may touch a pick-up twice in one step (body and trigger): the first takes it.
    if (IsDestroyed() || gameObject().IsDestroyed()) return;
    if (!other.gameObject().GetComponent<Player>()) return;
    if (GameManager* manager = GameManager::Instance.get()) {
        // The kind crosses over as its enum number, so Invincible arrives as 1.
        manager->HandleCollect(static_cast<std::int32_t>(itemType));
    } else {
        hole::Log::Error("Collectable '" + gameObject().name() +
                         "' was taken, but the scene has no game manager to hand it to");
    }
    // Reached without a manager too, so the pick-up disappears even when only the error was
    // logged.
    hole::Destroy(&gameObject());
}
