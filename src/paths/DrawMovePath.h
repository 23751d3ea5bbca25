#pragma once
// DrawMovePath: lays a dotted trail along an enemy path. The dots of all enemy paths of a level share
// one registry of positions, so crossing paths do not pile dots on each other.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class DrawMovePath : public hole::Component {
public:
    // Every dot laid in the current level plus each drawn path's object position; emptied by the
    // level start, it outlives scene reloads.
    static inline std::vector<hole::Vector3> Points;

    static void Reflect(hole::TypeBuilder<DrawMovePath>&) {}
};
