/*
 * Swaps a newly built box or sphere shape for an equal one still in use. The map holds weak
 * pointers, so it keeps no shape alive; an expired entry stays until its key is shared again or
 * Prune drops it.
 */
#include "platform/physics/ShapeCache.h"

#include <bit>

#include "platform/physics/PhysicsInternals.h"

namespace hole::physics_detail {

void ShapeCache::Share(BuiltShape& built) {
    if (!built.shape || built.mesh) return;
    const int type = built.shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return;
    const auto& shape = static_cast<const btConvexInternalShape&>(*built.shape);
    const btVector3& dimensions = shape.getImplicitShapeDimensions();
    // Comparing bit patterns means only exactly equal floats match, and gives the map a valid
    // order even for NaN.
    const Key key{static_cast<std::uint32_t>(type), std::bit_cast<std::uint32_t>(dimensions.x()),
                  std::bit_cast<std::uint32_t>(dimensions.y()), std::bit_cast<std::uint32_t>(dimensions.z()),
                  std::bit_cast<std::uint32_t>(shape.getMargin())};
    std::weak_ptr<btCollisionShape>& cached = shapes_[key];
    if (std::shared_ptr<btCollisionShape> existing = cached.lock()) {
        built.shape = std::move(existing);
    } else {
        cached = built.shape;
    }
}

void ShapeCache::Prune() {
    std::erase_if(shapes_, [](const auto& entry) { return entry.second.expired(); });
}

}  // namespace hole::physics_detail
