#include "paths/MovePath.h"

#include "platform/assets/TypeRegistry.h"

void MovePath::Reflect(hole::TypeBuilder<MovePath>& t) {
    t.Field("PlayerPath", &MovePath::PlayerPath)
        .Field("DrawLevelFrame", &MovePath::DrawLevelFrame)
        .Field("GizmosFrameColor", &MovePath::GizmosFrameColor);
}
