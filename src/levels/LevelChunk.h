#pragma once
// LevelChunk: the root of a reusable piece of a level. Its key names it in a LevelConstructor's
// sequence; NextBind marks where the next chunk's origin goes.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class LevelChunk : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<hole::SceneObject> NextBind;  // inside the chunk: the next chunk's origin
    std::string Key;                        // compared exactly (case-sensitive)

    static void Reflect(hole::TypeBuilder<LevelChunk>& t);
};
