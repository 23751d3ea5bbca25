#pragma once
// Game code's shorthand for the running engine's physics world. Every call does nothing (or finds
// nothing) when the engine has no physics world.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace hole {

class Physics {
public:
    static constexpr std::uint32_t kDefaultRaycastLayers = PhysicsWorld::kDefaultRaycastLayers;
    static constexpr std::uint32_t kAllLayers = PhysicsWorld::kAllLayers;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr float kInfinity = PhysicsWorld::kInfinity;

    // The engine's physics world, or nullptr.
    static PhysicsWorld* World();

    // --- queries --------------------------------------------------------------------------------
    static std::optional<RaycastHit> Raycast(
        Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
        std::uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void SyncTransforms();

    // --- settings -------------------------------------------------------------------------------
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // The project's layer matrix (PhysicsLayers::Project()).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace hole
