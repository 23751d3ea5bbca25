/*
 * Keeps an object's rigid body awake by checking it every frame, and carries a flag that
 * HandleHoleTrigger reads.
 */
#include "hole/DangerItem.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

void DangerItem::Reflect(hole::TypeBuilder<DangerItem>& t) {
    t.Field("HideItem", &DangerItem::HideItem);
}

void DangerItem::Update() {
    hole::Rigidbody* body = GetComponent<hole::Rigidbody>();
    if (body && body->IsSleeping()) body->WakeUp();
}
