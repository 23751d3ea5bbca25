#pragma once
// Internal to the physics module.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace hole::physics_detail {

// Where a world's Bullet bodies live: side by side in blocks, in the order they are made, instead of
// wherever the heap puts them between the scene objects and components made with them. Bullet walks
// its bodies several times in every step (prediction, island building, solver setup, integration,
// bounds, motion states); with the bodies of a level about 2 KB apart, those walks cost a cache
// line and a page-table lookup per body each time, bodies side by side share them. A slot freed by
// a body that leaves is used by the next body made.
class RigidBodyStore {
public:
    // Ends the body and gives its slot back.
    struct Release {
        RigidBodyStore* store = nullptr;
        void operator()(btRigidBody* body) const;
    };
    using Handle = std::unique_ptr<btRigidBody, Release>;

    RigidBodyStore() = default;
    RigidBodyStore(const RigidBodyStore&) = delete;
    RigidBodyStore& operator=(const RigidBodyStore&) = delete;

    Handle Make(const btRigidBody::btRigidBodyConstructionInfo& info);

private:
    static constexpr std::size_t kBlockSlots = 256;
    // Bullet's types ask for 16-byte alignment when built with SIMD.
    struct alignas(16) Slot {
        unsigned char bytes[sizeof(btRigidBody)];
    };

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::size_t usedInLastBlock_ = kBlockSlots;
    std::vector<Slot*> free_;
};

}  // namespace hole::physics_detail
