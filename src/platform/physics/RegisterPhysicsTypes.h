#pragma once
// Registers the physics components and their stored fields with the type registry.

namespace hole {

class TypeRegistry;

// "Collider" (isTrigger), "Rigidbody", "BoxCollider", "SphereCollider", "MeshCollider", "FixedJoint".
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace hole
