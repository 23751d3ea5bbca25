// Ray casts against the world's volumes.

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace hole {

using namespace physics_detail;

namespace {
// Bullet loses precision on very long rays; nothing in a level is this far away.
constexpr float kLongestRay = 100000.0f;

// Reads the layer from the owner at query time, through the entry in the object's user pointer. An
// object without an entry is never reported.
struct RayFilter {
    std::uint32_t layerMask;
    bool triggers;

    bool Accepts(const btCollisionObject* object) const {
        const auto* head = static_cast<const EntryHead*>(object->getUserPointer());
        if (!head) return false;
        int layer = 0;
        if (head->kind == EntryKind::Body) {
            layer = static_cast<const BodyEntry*>(head)->owner->layer();
        } else {
            const auto* v = static_cast<const VolumeEntry*>(head);
            if (v->mode == VolumeEntry::Mode::Sensor && !triggers) return false;
            layer = v->owner->layer();
        }
        // Bit n of the mask stands for layer n: for layer 5 the mask 0x20 shifted right by 5
        // leaves 1, so the object is accepted. The layer must lie in 0 to 31, because a wider
        // shift of a 32-bit value is undefined.
        return ((layerMask >> static_cast<unsigned>(layer)) & 1u) != 0u;
    }
};

struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to, RayFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Stored before the base class takes the hit. Bullet offers a hit here only when it is no
        // farther than the closest so far, so the last index stored belongs to the hit that is
        // kept.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    RayFilter filter;
    int childIndex = -1;
};

struct AllHits : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
        int childIndex;
    };
    explicit AllHits(RayFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    // Returns the closest fraction unchanged, still at its starting value of 1, so a near hit does
    // not shorten the ray and the objects behind it are found too.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_collisionObject = result.m_collisionObject;
        // A normal given in the object's own space needs only the rotation; a direction takes no
        // translation.
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hits.push_back({result.m_collisionObject, static_cast<float>(result.m_hitFraction), normal,
                        result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1});
        return m_closestHitFraction;
    }
    RayFilter filter;
    std::vector<Hit> hits;
};

// Only UseGlobal consults the world's setting; Ignore and Collide override it either way.
RayFilter MakeFilter(std::uint32_t layerMask, QueryTriggerInteraction triggers, bool globalHitsTriggers) {
    const bool hit = triggers == QueryTriggerInteraction::Collide ||
                     (triggers == QueryTriggerInteraction::UseGlobal && globalHitsTriggers);
    return {layerMask, hit};
}

// A triangle mesh reports the triangle index; only a compound's index names one of our volumes.
int ChildIndexFor(const btCollisionObject* object, int index) {
    // Without a compound there is one volume behind the object, so triangle 57 of a mesh becomes
    // index 0.
    return object->getCollisionShape()->isCompound() ? index : 0;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    const Vector3 unit = direction.Normalized();
    // The negated comparison also rejects NaN, which a test for maxDistance <= 0 would let
    // through. An infinite distance passes and is cut to kLongestRay below.
    if (unit == Vector3::Zero() || !(maxDistance > 0.0f)) return std::nullopt;
    const float length = std::min(maxDistance, kLongestRay);
    // Applies moves and registrations made since the last step, so the ray meets the scene as it
    // is now. It must precede rayTest.
    impl_->Flush();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    ClosestHit callback(from, to, MakeFilter(layerMask, triggers, queriesHitTriggers_));
    impl_->world->rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    const btCollisionObject* object = callback.m_collisionObject;
    VolumeEntry* v = impl_->VolumeAt(object, ChildIndexFor(object, callback.childIndex));
    if (!v || !v->collider) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    // The fraction runs along the clamped ray, so it is scaled by length and not by maxDistance:
    // 0.25 of a 40 unit ray is 10 units.
    hit.distance = static_cast<float>(callback.m_closestHitFraction) * length;
    hit.collider = v->collider;
    hit.rigidbody = v->body ? v->body->component : nullptr;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

// Returns the hits nearest first, or an empty list when the direction is zero, the distance is not
// positive or nothing is met. One collider can appear more than once, since hits are not merged.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> result;
    const Vector3 unit = ray.direction.Normalized();
    if (unit == Vector3::Zero() || !(maxDistance > 0.0f)) return result;
    const float length = std::min(maxDistance, kLongestRay);
    impl_->Flush();
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + unit * length);
    AllHits callback(MakeFilter(layerMask, triggers, queriesHitTriggers_));
    impl_->world->rayTest(from, to, callback);
    // The stable sort leaves hits at equal fractions in the order Bullet reported them.
    std::stable_sort(callback.hits.begin(), callback.hits.end(),
                     [](const AllHits::Hit& a, const AllHits::Hit& b) { return a.fraction < b.fraction; });
    for (const AllHits::Hit& h : callback.hits) {
        VolumeEntry* v = impl_->VolumeAt(h.object, ChildIndexFor(h.object, h.childIndex));
        if (!v || !v->collider) continue;
        RaycastHit hit;
        // AllHits keeps just the fraction, so the point is interpolated between the same two ends
        // that were given to rayTest.
        hit.point = FromBt(from.lerp(to, h.fraction));
        hit.normal = FromBt(h.normal.normalized());
        hit.distance = h.fraction * length;
        hit.collider = v->collider;
        hit.rigidbody = v->body ? v->body->component : nullptr;
        result.push_back(hit);
    }
    return result;
}

}  // namespace hole
