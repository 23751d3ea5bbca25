/*
 * Enters the four level component classes in the given registry, each under a literal equal to its
 * class name, which a class rename would not change.
 */
#include "levels/RegisterLevelTypes.h"

#include "levels/LevelChunk.h"
#include "levels/LevelConstructor.h"
#include "levels/LevelGenerator.h"
#include "levels/WaterChunk.h"
#include "platform/assets/TypeRegistry.h"

void RegisterLevelTypes(hole::TypeRegistry& registry) {
    registry.Register<LevelGenerator>("LevelGenerator");
    registry.Register<LevelChunk>("LevelChunk");
    registry.Register<LevelConstructor>("LevelConstructor");
    registry.Register<WaterChunk>("WaterChunk");
}
