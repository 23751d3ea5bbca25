/*
 * Enters the path component types in the type registry, each under a string equal to its class
 * name. Instantiate looks components up there before copying them, and skips with an error a
 * component whose type has no entry.
 */
#include "paths/RegisterPathTypes.h"

#include "paths/DrawMovePath.h"
#include "paths/DrawPlayerMovePath.h"
#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "paths/MovingItem.h"
#include "paths/MovingRound.h"
#include "paths/MovingTrigger.h"
#include "paths/PathNode.h"
#include "paths/PlayerPathGizmo.h"
#include "paths/TrainStartFix.h"
#include "platform/assets/TypeRegistry.h"

void RegisterPathTypes(hole::TypeRegistry& registry) {
    registry.Register<MovePathEditor>("MovePathEditor");
    registry.Register<MovePath>("MovePath");
    registry.Register<DrawPlayerMovePath>("DrawPlayerMovePath");
    registry.Register<DrawMovePath>("DrawMovePath");
    registry.Register<MovingItem>("MovingItem");
    registry.Register<MoveByPath>("MoveByPath");
    // The one entry that names a second type, MovingItem, which is already registered at this
    // point.
    registry.Register<MovingRound, MovingItem>("MovingRound");
    registry.Register<MovingTrigger>("MovingTrigger");
    registry.Register<EnemyTrain>("EnemyTrain");
    registry.Register<TrainStartFix>("TrainStartFix");
    registry.Register<PathNode>("PathNode");
    registry.Register<PlayerPathGizmo>("PlayerPathGizmo");
}
