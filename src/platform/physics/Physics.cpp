/*
 * Forwards static calls to the running engine's PhysicsWorld, looked up afresh on each call, so
 * nothing here keeps a pointer that could outlive the engine. Without a world the queries come
 * back empty and the setters do nothing. The two layer calls take another path: they work on the
 * project's PhysicsLayers and need neither an engine nor a world.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsLayers.h"

namespace hole {

PhysicsWorld* Physics::World() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World();
    return world ? world->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World();
    return world ? world->RaycastAll(ray, maxDistance, layerMask, triggers) : std::vector<RaycastHit>();
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = World()) world->SyncTransforms();
}

Vector3 Physics::gravity() {
    PhysicsWorld* world = World();
    // Without a world the answer is ordinary downward gravity, not zero, so callers can still
    // compute with it.
    return world ? world->gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsWorld* world = World()) world->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsLayers::Project().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Collides() wraps its arguments to 0..31, so without this check layer 32 would be answered as
    // layer 0.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !PhysicsLayers::Project().Collides(a, b);
}

}  // namespace hole
