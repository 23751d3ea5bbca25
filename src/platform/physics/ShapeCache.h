#pragma once
// Internal to the physics module: one Bullet shape for every box or sphere volume of the same
// dimensions.
//
// A level's blocks are mostly boxes of a few sizes. Each volume building a shape of its own puts
// thousands of copies of the same few numbers in memory, and Bullet reads the shape of every awake
// body in every step (its bounds, every box-box contact); one shape per size keeps those reads in a
// few cache lines. Bullet's shapes of these kinds hold nothing but their dimensions and margin and
// never change while they are in use, so a shared shape gives every volume the same results as a
// shape of its own. Shapes with data (meshes, hulls) are not shared.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace hole::physics_detail {

struct BuiltShape;

class ShapeCache {
public:
    // Replaces the built shape with the cached one of the same kind and dimensions, or caches it.
    void Share(BuiltShape& built);
    // Forgets shapes that no volume holds any more.
    void Prune();

private:
    // The shape's kind, then the bits of its implicit dimensions and of its margin.
    using Key = std::array<std::uint32_t, 5>;
    std::map<Key, std::weak_ptr<btCollisionShape>> shapes_;
};

}  // namespace hole::physics_detail
