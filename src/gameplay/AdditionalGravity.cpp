/*
 * Registers the stored impulse under its field name.
 */
#include "gameplay/AdditionalGravity.h"

#include "platform/assets/TypeRegistry.h"

void AdditionalGravity::Reflect(hole::TypeBuilder<AdditionalGravity>& t) {
    t.Field("FixedImpulse", &AdditionalGravity::FixedImpulse);
}
