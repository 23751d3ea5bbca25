/*
 * Adds the physics component types to a type registry under fixed string names. Collider goes in
 * ahead of the three shape types, which name it as their second type argument; Rigidbody and
 * FixedJoint stand alone.
 */
#include "platform/physics/RegisterPhysicsTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hole {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<Collider>("Collider");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider, Collider>("BoxCollider");
    registry.Register<SphereCollider, Collider>("SphereCollider");
    registry.Register<MeshCollider, Collider>("MeshCollider");
    registry.Register<FixedJoint>("FixedJoint");
}

}  // namespace hole
