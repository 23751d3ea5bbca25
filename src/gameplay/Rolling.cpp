/*
 * Turns an object at a pace independent of the frame rate: at 90 degrees per second, a 0.02 s
 * frame adds 1.8 degrees.
 */
#include "gameplay/Rolling.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Rolling::Reflect(hole::TypeBuilder<Rolling>& t) {
    t.Field("RotationSpeed", &Rolling::RotationSpeed).Field("Direction", &Rolling::Direction);
}

void Rolling::Update() {
    transform().Rotate(Direction, RotationSpeed * hole::Time::deltaTime(), hole::Space::Self);
}
