/*
 * Lists the chunk's two stored fields under their own names.
 */
#include "levels/LevelChunk.h"

#include "platform/assets/TypeRegistry.h"

void LevelChunk::Reflect(hole::TypeBuilder<LevelChunk>& t) {
    t.Field("NextBind", &LevelChunk::NextBind).Field("Key", &LevelChunk::Key);
}
