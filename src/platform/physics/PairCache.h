#pragma once
// Internal to the physics module: Bullet's hashed pair cache, which also knows the pairs of each
// proxy.
//
// Taking an object out of the world (a body rebuilt when it turns from kinematic to dynamic, a
// volume switched off, a block destroyed) makes Bullet's cache walk every pair of the world twice:
// once to free the collision work of the object's pairs, once to remove them. This cache keeps the
// partners of every proxy, so both walks visit only the object's own pairs; it frees and removes
// them in exactly the order the full walks would (a removal moves the last pair into the freed
// place, so the order decides the order of pairs and contacts later on), and the world's state after
// it is the same, pair for pair.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <unordered_map>
#include <vector>

namespace hole::physics_detail {

class PairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    // The places of the proxy's pairs in the pair array, lowest first.
    std::vector<int> PlacesOf(btBroadphaseProxy* proxy);
    void Forget(btBroadphaseProxy* proxy, const btBroadphaseProxy* partner);

    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

}  // namespace hole::physics_detail
