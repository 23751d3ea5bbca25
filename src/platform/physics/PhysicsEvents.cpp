// Trigger and collision events: gathered after Bullet's step, delivered in a fixed order, with every
// reference checked again before each call so that handlers may destroy or switch off anything.

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace hole {

using namespace physics_detail;

namespace {
enum class TriggerEvent { Enter, Stay, Exit };

// One record per pair of volumes and step, gathering the points of all their newly started
// manifolds. Side a is the volume with the lower serial, and every signed value is stored from a's
// view; DeliverCollision negates them for b. It holds copies and Refs only, so it stays usable
// when a handler removes objects from Bullet's world.
struct CollisionRecord {
    EventSide a, b;  // a: the volume on the manifold's first object
    Ref<Rigidbody> bodyA, bodyB;
    btVector3 relativeVelocity;  // of b relative to a
    btVector3 impulse;           // on a
    struct Point {
        btVector3 point, normal;  // normal from b toward a
        float separation;
    };
    std::vector<Point> points;
};

// Calls `hook` on every active, enabled component of the object, re-reading the object and the
// component list before each call: a handler may destroy or deactivate anything.
template <class F>
void ForEachReceiver(const Ref<SceneObject>& objectRef, const char* hookName, F&& hook) {
    // Walks by index and asks for the size again each time, because a handler that adds components
    // may reallocate the list and would leave an iterator dangling.
    for (std::size_t i = 0;; ++i) {
        SceneObject* object = objectRef.get();
        if (!object || object->IsDestroyed() || !object->activeInHierarchy()) return;
        const auto& components = object->components();
        if (i >= components.size()) return;
        Component* component = components[i].get();
        if (!component->isActiveAndEnabled()) continue;
        if (!Engine::TryGet()) return;
        Engine::SafeCall(*component, hookName, [&] { hook(*component); });
    }
}

// The objects that hear a volume's events: its own and, apart from it, its body's.
template <class F>
void ForEachSideObject(const EventSide& side, F&& visit) {
    // The collider is needed only for the first visit. Its handlers may destroy it, so the second
    // visit relies on the side's own Ref to the body's object. That Ref is empty when the body
    // sits on the volume's object, which keeps one object from hearing an event twice.
    Collider* collider = side.collider.get();
    if (!collider) return;
    visit(Ref<SceneObject>(&collider->gameObject()));
    if (side.bodyObject) visit(side.bodyObject);
}

// The test for enters, stays and collisions. Exits don't use it, since switching a volume off is
// itself a reason for an exit.
bool SwitchedOn(const Ref<Collider>& ref) {
    const Collider* c = ref.get();
    return c && !c->IsDestroyed() && c->IsRegistered();
}

// Tells the receivers of one side about the other side's collider. The names are indexed by the
// enum's value, so both must keep the same order. The other collider is resolved again for each
// component, because the handler before may have destroyed it.
void DeliverTrigger(TriggerEvent kind, const EventSide& self, const EventSide& other) {
    const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    const char* name = names[static_cast<int>(kind)];
    ForEachSideObject(self, [&](const Ref<SceneObject>& receiver) {
        ForEachReceiver(receiver, name, [&](Component& c) {
            Collider* o = other.collider.get();
            if (!o) return;
            switch (kind) {
                case TriggerEvent::Enter:
                    c.OnTriggerEnter(*o);
                    break;
                case TriggerEvent::Stay:
                    c.OnTriggerStay(*o);
                    break;
                case TriggerEvent::Exit:
                    c.OnTriggerExit(*o);
                    break;
            }
        });
    });
}

// Returns false when the pair was no longer there to report.
bool DeliverPair(TriggerEvent kind, const TriggerPair& pair) {
    // An enter or stay needs both volumes switched on. An exit needs only that both colliders
    // still exist, as one of them may just have been switched off.
    if (kind != TriggerEvent::Exit) {
        if (!SwitchedOn(pair.a.collider) || !SwitchedOn(pair.b.collider)) return false;
    } else if (!pair.a.collider || !pair.b.collider) {
        return false;
    }
    DeliverTrigger(kind, pair.a, pair.b);
    // The first side's handlers may have switched off either volume, so an enter or stay is
    // checked again before the second side hears it. The result is still true, because one side
    // was told.
    if (kind != TriggerEvent::Exit && (!SwitchedOn(pair.a.collider) || !SwitchedOn(pair.b.collider)))
        return true;
    DeliverTrigger(kind, pair.b, pair.a);
    return true;
}

// Reports the record to one side, with the signs turned to that side's view. With a at rest and b
// falling at (0, -3, 0), the stored relative velocity is (0, -3, 0): a's handlers get it as it is,
// b's handlers get (0, 3, 0). Impulse and normals turn the same way; points and separations have
// no side.
void DeliverCollision(const CollisionRecord& record, bool sideA) {
    if (!SwitchedOn(record.a.collider) || !SwitchedOn(record.b.collider)) return;
    const EventSide& self = sideA ? record.a : record.b;
    const EventSide& other = sideA ? record.b : record.a;
    const float sign = sideA ? 1.0f : -1.0f;
    ForEachSideObject(self, [&](const Ref<SceneObject>& receiver) {
        ForEachReceiver(receiver, "OnCollisionEnter", [&](Component& c) {
            Collider* thisCollider = self.collider.get();
            Collider* otherCollider = other.collider.get();
            if (!thisCollider || !otherCollider) return;
            Collision collision;
            collision.collider = otherCollider;
            collision.rigidbody = (sideA ? record.bodyB : record.bodyA).get();
            collision.gameObject = &otherCollider->gameObject();
            collision.relativeVelocity = FromBt(record.relativeVelocity * sign);
            collision.impulse = FromBt(record.impulse * sign);
            for (const CollisionRecord::Point& p : record.points) {
                collision.contacts.push_back(
                    {FromBt(p.point), FromBt(p.normal * sign), p.separation, thisCollider, otherCollider});
            }
            c.OnCollisionEnter(collision);
        });
    });
}
}  // namespace

// The body's object is noted only when it differs from the volume's own, as with a collider on a
// child object of the body.
EventSide PhysicsWorld::Impl::SideOf(const VolumeEntry& v) const {
    EventSide side;
    side.collider = v.ref;
    if (v.body && v.body->owner != v.owner) side.bodyObject = Ref<SceneObject>(v.body->owner);
    return side;
}

// Finds the volume behind a contact from the EntryHead in the object's user pointer. A static
// object or sensor stands for one volume and ignores the index. A body without a compound has a
// single solid to answer with; otherwise the compound child index is the index into solids, so
// with three solids 2 gives the last one, and -1 or 3 gives nullptr.
VolumeEntry* PhysicsWorld::Impl::VolumeAt(const btCollisionObject* object, int childIndex) const {
    const auto* head = static_cast<const EntryHead*>(object->getUserPointer());
    if (!head) return nullptr;
    if (head->kind == EntryKind::Volume)
        return const_cast<VolumeEntry*>(static_cast<const VolumeEntry*>(head));
    const auto* b = static_cast<const BodyEntry*>(head);
    if (b->solids.empty()) return nullptr;
    if (!b->compound) return b->solids[0];
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b->solids.size()) return nullptr;
    return b->solids[static_cast<std::size_t>(childIndex)];
}

// Takes a volume out of the remembered pairs and queues the exits it owes. Its serial can be
// either half of a key, so the whole map is scanned. Erasing the pair here also keeps the next
// step's diff from reporting the same exit again.
void PhysicsWorld::Impl::ForgetPairsOf(const VolumeEntry& v) {
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->first.first == v.serial || it->first.second == v.serial) {
            // A pair whose enter never went out owes no exit.
            if (it->second.entered) pendingExits.push_back(it->second);
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld::Impl::DeliverPendingExits() {
    // Handlers may switch off more volumes; their exits follow in the next round.
    for (int round = 0; round < 64 && !pendingExits.empty(); ++round) {
        std::vector<TriggerPair> exits;
        // Emptying the queue first lets handlers add to pendingExits without disturbing the loop
        // over this round.
        exits.swap(pendingExits);
        for (const TriggerPair& pair : exits) DeliverPair(TriggerEvent::Exit, pair);
    }
}

// Delivers the queued exits of one collider ahead of the rest. They are moved out of the queue
// before any handler runs, so none goes out twice and handlers may queue more. Exits queued
// meanwhile stay in pendingExits, even when they concern this collider.
void PhysicsWorld::Impl::DeliverExitsOf(const Collider& collider) {
    std::vector<TriggerPair> mine;
    for (auto it = pendingExits.begin(); it != pendingExits.end();) {
        if (it->a.collider.get() == &collider || it->b.collider.get() == &collider) {
            mine.push_back(*it);
            it = pendingExits.erase(it);
        } else {
            ++it;
        }
    }
    for (const TriggerPair& pair : mine) DeliverPair(TriggerEvent::Exit, pair);
}

// Turns the finished step into events: touching trigger pairs, then new collisions, then the diff
// with the last step, then delivery. Both maps are sorted by volume serials, so the order of
// events doesn't depend on the order of Bullet's pairs or manifolds. It must run while the
// manifolds in startedContacts are still alive.
void PhysicsWorld::Impl::DeliverStepEvents() {
    // --- gather: every reference into Bullet is read here, before any handler runs ----------------
    std::map<PairKey, TriggerPair> current;
    btManifoldArray manifolds;
    for (VolumeEntry* s : sensors) {
        auto* ghost = static_cast<btGhostObject*>(s->object.get());
        // The ghost's list holds objects whose bounding boxes overlap, which is not yet a touch;
        // the contact points below decide that.
        const int count = ghost->getNumOverlappingObjects();
        for (int i = 0; i < count; ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            if (!other->getUserPointer() || !PairAllowed(ghost, other)) continue;
            btBroadphasePair* pair =
                world->getPairCache()->findPair(ghost->getBroadphaseHandle(), other->getBroadphaseHandle());
            // A pair has no algorithm until the narrow phase has handled it, so there are no
            // contacts to read.
            if (!pair || !pair->m_algorithm) continue;
            // getAllContactManifolds appends, so without this the manifolds of earlier pairs would
            // be read again as contacts of this one.
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int m = 0; m < manifolds.size(); ++m) {
                const btPersistentManifold* manifold = manifolds[m];
                // Either object can be the manifold's first, and m_index0 belongs to the first, so
                // the other object's child index has to be picked by this order.
                const bool ghostFirst = manifold->getBody0() == ghost;
                for (int p = 0; p < manifold->getNumContacts(); ++p) {
                    const btManifoldPoint& point = manifold->getContactPoint(p);
                    // Bullet also keeps points that are close but still apart. A distance of 0.01
                    // doesn't count as a touch; 0 and -0.02 do.
                    if (point.getDistance() > 0.0f) continue;
                    VolumeEntry* o = VolumeAt(other, ghostFirst ? point.m_index1 : point.m_index0);
                    if (!o || !o->collider || o == s) continue;
                    // Two touching sensors find each other in both of their loops, so the lower
                    // serial goes first and both arrive at one key: sensors 7 and 4 give (4, 7)
                    // each time. With a solid the sensor stays first whatever the serials, so
                    // sensor 9 and solid 3 give (9, 3).
                    const bool both = o->mode == VolumeEntry::Mode::Sensor;
                    const bool otherFirst = both && o->serial < s->serial;
                    const PairKey key =
                        otherFirst ? PairKey(o->serial, s->serial) : PairKey(s->serial, o->serial);
                    // Further points, or further children of a compound that belong to the same
                    // pair, add nothing new.
                    if (current.count(key)) continue;
                    TriggerPair entry;
                    entry.a = SideOf(otherFirst ? *o : *s);
                    entry.b = SideOf(otherFirst ? *s : *o);
                    current.emplace(key, std::move(entry));
                }
            }
        }
    }

    std::map<PairKey, CollisionRecord> collisions;
    for (const StartedContact& started : startedContacts) {
        const btPersistentManifold* manifold = started.manifold;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            VolumeEntry* v0 = VolumeAt(o0, point.m_index0);
            VolumeEntry* v1 = VolumeAt(o1, point.m_index1);
            if (!v0 || !v1 || v0 == v1 || !v0->collider || !v1->collider) continue;
            if (v0->mode == VolumeEntry::Mode::Sensor || v1->mode == VolumeEntry::Mode::Sensor) continue;
            // Orient every record from its lower-numbered volume.
            const bool flip = v1->serial < v0->serial;
            // For example, a manifold between serials 8 and 5 is flipped: a is 5, b is 8 and the
            // sign is -1, so values Bullet gives from the first object's view become a's view.
            VolumeEntry* a = flip ? v1 : v0;
            VolumeEntry* b = flip ? v0 : v1;
            const float sign = flip ? -1.0f : 1.0f;
            // Several manifolds can join the same two volumes. The first one sets the sides and
            // the relative velocity; later ones only add points and impulse.
            auto [it, fresh] = collisions.try_emplace(PairKey(a->serial, b->serial));
            CollisionRecord& record = it->second;
            if (fresh) {
                record.a = SideOf(*a);
                record.b = SideOf(*b);
                if (a->body) record.bodyA = a->body->ref;
                if (b->body) record.bodyB = b->body->ref;
                record.relativeVelocity = (started.velocity1 - started.velocity0) * sign;
                record.impulse = btVector3(0.0f, 0.0f, 0.0f);
            }
            // Bullet's normal points from the second object toward the first; with the sign it
            // points from b toward a in either case.
            const btVector3 normal = point.m_normalWorldOnB * sign;
            // The reported point is halfway between the two surfaces' contact points.
            record.points.push_back({(point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f,
                                     normal, static_cast<float>(point.getDistance())});
            // The applied impulse is the part along the normal; friction is not included.
            record.impulse += normal * point.getAppliedImpulse();
        }
    }
    // The entries point at Bullet's manifolds, which handlers may cause to be freed, so they are
    // dropped before delivery. This also reports each start once.
    startedContacts.clear();

    // --- diff the trigger pairs with the last step's ------------------------------------------------
    struct TriggerEventEntry {
        TriggerEvent kind;
        PairKey key;
        TriggerPair pair;
    };
    std::vector<TriggerEventEntry> triggerEvents;
    auto previous = std::move(triggerPairs);
    auto p = previous.begin();
    auto c = current.begin();
    // Walks both sorted maps side by side. With (1,2) and (1,5) before and (1,5) and (3,4) now, it
    // yields an exit for (1,2), a stay for (1,5) if its enter went out, and an enter for (3,4).
    while (p != previous.end() || c != current.end()) {
        if (c == current.end() || (p != previous.end() && p->first < c->first)) {
            if (p->second.entered) triggerEvents.push_back({TriggerEvent::Exit, p->first, p->second});
            ++p;
        } else if (p == previous.end() || c->first < p->first) {
            triggerEvents.push_back({TriggerEvent::Enter, c->first, c->second});
            ++c;
        } else {
            // A pair whose enter could not go out last step enters now.
            c->second.entered = p->second.entered;
            triggerEvents.push_back(
                {c->second.entered ? TriggerEvent::Stay : TriggerEvent::Enter, c->first, c->second});
            ++p;
            ++c;
        }
    }
    // The new pairs must be in place before the first handler runs, because ForgetPairsOf searches
    // this map when a volume is switched off. The events hold copies of their pairs, so erasing
    // from it doesn't disturb delivery.
    triggerPairs = std::move(current);

    // --- deliver --------------------------------------------------------------------------------------
    for (const TriggerEventEntry& event : triggerEvents) {
        // If either volume is off the pair stays unmarked, so it owes no exit and gets another
        // chance to enter next step.
        if (event.kind == TriggerEvent::Enter && SwitchedOn(event.pair.a.collider) &&
            SwitchedOn(event.pair.b.collider)) {
            // Marked before the handlers run: one of them may switch a volume off, which owes an exit.
            auto it = triggerPairs.find(event.key);
            // An earlier handler may already have removed the pair from the map.
            if (it != triggerPairs.end()) it->second.entered = true;
        }
        DeliverPair(event.kind, event.pair);
    }
    // Each pair is told to a first, then to b; DeliverCollision checks both volumes again for each
    // side.
    for (const auto& [key, record] : collisions) {
        DeliverCollision(record, true);
        DeliverCollision(record, false);
    }
    // Comes last, so exits caused by this step's handlers go out in the same step.
    DeliverPendingExits();
}

}  // namespace hole
