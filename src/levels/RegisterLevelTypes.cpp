#include "levels/RegisterLevelTypes.h"

#include "levels/LevelGenerator.h"
#include "platform/assets/TypeRegistry.h"

void RegisterLevelTypes(hole::TypeRegistry& registry) {
    registry.Register<LevelGenerator>("LevelGenerator");
}
