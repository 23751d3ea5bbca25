/*
 * Registers one template reference by name and runs no logic.
 */
#include "gameplay/Sprites.h"

#include "platform/assets/TypeRegistry.h"

void Sprites::Reflect(hole::TypeBuilder<Sprites>& t) {
    t.Field("RoundSprite", &Sprites::RoundSprite);
}
