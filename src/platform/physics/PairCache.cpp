#include "platform/physics/PairCache.h"

#include <algorithm>

namespace hole::physics_detail {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() != before) {
        partners_[proxy0].push_back(proxy1);
        partners_[proxy1].push_back(proxy0);
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                       btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* userData = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() != before) {
        Forget(proxy0, proxy1);
        Forget(proxy1, proxy0);
    }
    return userData;
}

void PairCache::Forget(btBroadphaseProxy* proxy, const btBroadphaseProxy* partner) {
    auto it = partners_.find(proxy);
    if (it == partners_.end()) return;
    std::vector<btBroadphaseProxy*>& list = it->second;
    auto at = std::find(list.begin(), list.end(), partner);
    if (at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    if (list.empty()) partners_.erase(it);
}

std::vector<int> PairCache::PlacesOf(btBroadphaseProxy* proxy) {
    std::vector<int> places;
    auto it = partners_.find(proxy);
    if (it == partners_.end()) return places;
    const btBroadphasePair* first = getOverlappingPairArrayPtr();
    for (btBroadphaseProxy* partner : it->second) {
        if (const btBroadphasePair* pair = findPair(proxy, partner))
            places.push_back(static_cast<int>(pair - first));
    }
    std::sort(places.begin(), places.end());
    return places;
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Bullet's walk frees the collision work of each of the proxy's pairs, in the order of the array.
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int place : PlacesOf(proxy)) cleanOverlappingPair(pairs[place], dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Bullet's walk goes up the array and removes each pair of the proxy it meets; a removal moves
    // the last pair into the freed place, which the walk then looks at again. Only the proxy's own
    // places matter to that walk, and the last place is the only one that moves.
    std::vector<int> places = PlacesOf(proxy);
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    std::size_t next = 0;
    while (next < places.size()) {
        const int place = places[next];
        const int last = pairs.size() - 1;
        const btBroadphasePair pair = pairs[place];
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        if (place != last && places.back() == last) {
            places.pop_back();  // the proxy's pair from the end now sits at `place`: looked at next
        } else {
            ++next;
        }
    }
}

}  // namespace hole::physics_detail
