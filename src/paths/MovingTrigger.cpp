#include "paths/MovingTrigger.h"

#include "paths/MovingItem.h"
#include "platform/assets/TypeRegistry.h"

void MovingTrigger::OnTriggerEnter(hole::Collider& /*other*/) {
    // Copied first: a started item may, through its own hooks, change what this trigger lists.
    const std::vector<hole::Ref<MovingItem>> toStart = items;
    for (const hole::Ref<MovingItem>& item : toStart) {
        if (MovingItem* moving = item.get()) moving->StartMoving();
    }
}

void MovingTrigger::Reflect(hole::TypeBuilder<MovingTrigger>& t) {
    t.Field("items", &MovingTrigger::items);
}
