#include "paths/MovingItem.h"

#include "platform/assets/TypeRegistry.h"

void MovingItem::Reflect(hole::TypeBuilder<MovingItem>& t) {
    t.Field("isStopped", &MovingItem::isStopped);
}
