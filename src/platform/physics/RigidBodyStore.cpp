/*
 * Builds Bullet bodies in place inside preallocated slots, taking the most recently freed slot
 * first and opening a new block only when neither a freed nor an unused slot is left.
 */
#include "platform/physics/RigidBodyStore.h"

#include <new>

namespace hole::physics_detail {

RigidBodyStore::Handle RigidBodyStore::Make(const btRigidBody::btRigidBodyConstructionInfo& info) {
    Slot* slot = nullptr;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        // The count starts at kBlockSlots, so the very first body opens a block too.
        if (usedInLastBlock_ == kBlockSlots) {
            blocks_.push_back(std::make_unique<Slot[]>(kBlockSlots));
            usedInLastBlock_ = 0;
        }
        slot = &blocks_.back()[usedInLastBlock_++];
    }
    return Handle(new (slot->bytes) btRigidBody(info), Release{this});
}

void RigidBodyStore::Release::operator()(btRigidBody* body) const {
    body->~btRigidBody();
    // The body was built at the slot's first byte, so both share one address.
    store->free_.push_back(reinterpret_cast<Slot*>(body));
}

}  // namespace hole::physics_detail
