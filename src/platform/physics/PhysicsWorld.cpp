/*
 * Keeps a Bullet world in step with the scene. Registering or changing a component mostly just
 * queues its entry; Flush later turns the queues and the recorded transform changes into Bullet
 * objects, in the order volumes, bodies, joints, because each stage uses what the one before it
 * built. Simulate delivers outstanding exits, flushes, moves kinematic bodies, steps Bullet and
 * then delivers the step's events. During the step Bullet calls back for new contacts and moved
 * bodies; writingPoses keeps the resulting transform writes from being queued as changes. Removed
 * entries wait in dead lists until the end of a flush.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace hole {

using namespace physics_detail;

// Leaves the scale out, since a btTransform here is rigid; scale goes into the shape itself in
// RebuildShape.
btTransform physics_detail::PoseOf(const Transform& transform) {
    return btTransform(ToBt(transform.rotation()), ToBt(transform.position()));
}

namespace {
// The world whose step is running: Bullet's contact callback is a global function.
PhysicsWorld::Impl* g_stepping = nullptr;
// Raised by each Impl and lowered by each PhysicsWorld destructor, so that the last world to go
// can clear Bullet's global callback.
int g_liveWorlds = 0;

// Bullet calls this while it detects collisions, before the solver changes any velocity, so the
// speeds at which the two sides met must be copied now. A static volume or a sensor is no
// btRigidBody: upcast gives null and its velocity counts as zero.
void OnContactStarted(btPersistentManifold* const& manifold) {
    if (!g_stepping) return;
    const btRigidBody* a = btRigidBody::upcast(manifold->getBody0());
    const btRigidBody* b = btRigidBody::upcast(manifold->getBody1());
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    g_stepping->startedContacts.push_back(
        {manifold, a ? a->getLinearVelocity() : zero, b ? b->getLinearVelocity() : zero});
}

void OnLayerChanged(SceneObject& object, void* context) {
    static_cast<PhysicsWorld::Impl*>(context)->RefreshPairInfoOf(object);
}

// Records just the transform that changed; MarkSubtree finds the affected descendants at the next
// flush. Writes made by the physics itself are skipped, or each step would queue its own results.
void OnTransformChanged(Transform& transform, void* context) {
    auto* impl = static_cast<PhysicsWorld::Impl*>(context);
    if (impl->writingPoses || impl->tracked.empty()) return;
    impl->dirtyTransforms.insert(&transform);
}

// The dot product is taken without its sign because q and -q are the same rotation. The limits
// come to a distance of 0.00001 units and, from cos(angle / 2) > 0.999999, an angle of about
// 0.0028 radians.
bool SamePose(const btTransform& a, const btTransform& b) {
    const float dq = static_cast<float>(std::fabs(a.getRotation().dot(b.getRotation())));
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f && dq > 1.0f - 1e-6f;
}

template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Sorting by serial gives an order that does not depend on addresses or on the order in which
// transforms were changed.
template <class T>
void SortBySerial(std::vector<T*>& list) {
    std::sort(list.begin(), list.end(), [](const T* a, const T* b) { return a->serial < b->serial; });
}
}  // namespace

// --- pose write-back ------------------------------------------------------------------------------

namespace {
// The world's pose sink: Bullet has just integrated the body, so its pose is still in the cache.
void WriteBodyPose(btRigidBody& body, void* context) {
    // The user pointer was stored as an EntryHead*, so the void* has to return through that same
    // type before the cast down to BodyEntry.
    auto* b = static_cast<BodyEntry*>(static_cast<EntryHead*>(body.getUserPointer()));
    // A kinematic body is left out because MoveKinematic has already written its transform before
    // the step.
    if (b && b->component && !b->kinematic) static_cast<PhysicsWorld::Impl*>(context)->WritePose(*b);
}
}  // namespace

// --- pair rules -------------------------------------------------------------------------------------

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet's own rule comes first and ours can only narrow it, so a pair needs the consent of
    // both.
    return btCollisionDispatcher::needsCollision(a, b) && impl_.PairAllowed(a, b);
}

bool LayerDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsResponse(a, b) && impl_.PairAllowed(a, b);
}

namespace {
struct PairInfo {
    int layer = 0;
    bool sensor = false;
    bool moving = false;
    const BodyEntry* body = nullptr;
};

// Fills info from the entry behind the object and returns false if there is none. Every body
// counts as moving, even one at rest; a volume does if it has a body or has been moved by code.
bool Describe(const btCollisionObject* object, PairInfo& info) {
    const auto* head = static_cast<const EntryHead*>(object->getUserPointer());
    if (!head) return false;
    if (head->kind == EntryKind::Body) {
        const auto* b = static_cast<const BodyEntry*>(head);
        info.layer = b->owner->layer();
        info.moving = true;
        info.body = b;
    } else {
        const auto* v = static_cast<const VolumeEntry*>(head);
        info.layer = v->owner->layer();
        info.sensor = v->mode == VolumeEntry::Mode::Sensor;
        info.moving = v->body != nullptr || v->moved;
        info.body = v->body;
    }
    return true;
}
}  // namespace

// The pair filter runs for every overlapping pair in every step, so what it needs of an object
// (its layer, and whether it is a trigger) is kept on Bullet's object itself, which Bullet has just
// read, instead of behind the entry and the scene object. The layer observer keeps it in step, so a
// change of layer decides the object's contacts from the next step on.
namespace {
constexpr int kPairLayerBits = 31;
// The first bit above the five layer bits. A sensor on layer 7 is stored as 7 | 32 = 39, and 39 &
// 31 gives the layer back.
constexpr int kPairSensor = 1 << 5;
}  // namespace

void PhysicsWorld::Impl::RefreshPairInfo(btCollisionObject& object) {
    PairInfo info;
    if (!Describe(&object, info)) {
        // A negative index means "not described" and sends PairAllowed down the slow path.
        object.setUserIndex(-1);
        return;
    }
    object.setUserIndex(info.layer | (info.sensor ? kPairSensor : 0));
}

// An object with neither a body nor volumes is not tracked, and entries whose Bullet object does
// not exist yet are passed over; they get their index when it is made.
void PhysicsWorld::Impl::RefreshPairInfoOf(const SceneObject& owner) {
    auto it = tracked.find(&owner);
    if (it == tracked.end()) return;
    if (BodyEntry* b = it->second.body; b && b->body) RefreshPairInfo(*b->body);
    for (VolumeEntry* v : it->second.volumes) {
        if (v->object) RefreshPairInfo(*v->object);
    }
}

// Settles the common case from the two user indices alone. Pairs that involve a sensor go on to
// the slow path, because whether they move and which body they belong to is not in the index.
bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const int ca = a->getUserIndex();
    const int cb = b->getUserIndex();
    if (ca >= 0 && cb >= 0) {
        if (!layers.Collides(ca & kPairLayerBits, cb & kPairLayerBits)) return false;
        if (((ca | cb) & kPairSensor) == 0) return true;
    }
    return PairAllowedSlow(a, b);
}

bool PhysicsWorld::Impl::PairAllowedSlow(const btCollisionObject* a, const btCollisionObject* b) const {
    PairInfo ia, ib;
    // An object without an entry is not ours to judge, so the answer is left to Bullet's own rule,
    // which the dispatcher has already asked.
    if (!Describe(a, ia) || !Describe(b, ib)) return true;
    if (!layers.Collides(ia.layer, ib.layer)) return false;
    if (ia.sensor || ib.sensor) {
        // A resting sensor and a resting static volume are refused here, so a trigger placed
        // inside a wall does not report the wall.
        if (!ia.moving && !ib.moving) return false;
        // A trigger does not report the body it moves with.
        if (ia.body && ia.body == ib.body) return false;
    }
    return true;
}

// --- the world ----------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    // Each part is handed raw pointers to the ones made before it, so this order has to stay. The
    // world comes after all that it is given.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<LayerDispatcher>(configuration.get(), *this);
    pairCache = std::make_unique<PairCache>();
    broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
    // Bullet keeps the overlap lists of ghost objects through this callback; without it the
    // sensors would list no overlaps.
    ghostPairs = std::make_unique<btGhostPairCallback>();
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto dynamics = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    configuration.get());
    dynamics->SetPoseSink(&WriteBodyPose, this);
    world = std::move(dynamics);
    world->setGravity(ToBt(owner.gravity()));
    // Sleeping and static objects keep their bounds; whatever code moves is updated where it moves.
    world->setForceUpdateAllAabbs(false);
    // Stands in as the shape of a body that has no solid volumes, since Bullet needs a shape on
    // every rigid body.
    emptyShape = std::make_unique<btCompoundShape>();
    Transform::AddChangeObserver(&OnTransformChanged, this);
    SceneObject::AddLayerObserver(&OnLayerChanged, this);
    gContactStartedCallback = &OnContactStarted;
    ++g_liveWorlds;
}

PhysicsWorld::Impl::~Impl() {
    // The observers go first, so that no change of a transform or layer can reach an Impl that is
    // being taken apart.
    Transform::RemoveChangeObserver(&OnTransformChanged, this);
    SceneObject::RemoveLayerObserver(&OnLayerChanged, this);
    if (g_stepping == this) g_stepping = nullptr;
    // Joints are released before bodies because a constraint refers to the bodies it links. Each
    // component still alive is told through Detached that its entry is going away.
    for (auto& [key, j] : joints) {
        ReleaseJointConstraint(*j);
        if (j->component) j->component->Detached();
    }
    for (auto& [key, v] : volumes) {
        if (v->object) world->removeCollisionObject(v->object.get());
        if (v->collider) v->collider->Detached();
    }
    for (auto& [key, b] : bodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
        if (b->component) b->component->Detached();
    }
    for (auto& b : deadBodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
    }
}

// Impl's constructor calls gravity() on this object while it is still being constructed, so
// whatever gravity() reads must be initialised before impl_.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    impl_.reset();
    // The callback is cleared only if it is still ours, so one installed by other code in the
    // meantime stays.
    if (--g_liveWorlds == 0 && gContactStartedCallback == &OnContactStarted)
        gContactStartedCallback = nullptr;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    impl_->world->setGravity(ToBt(gravity));
    // Each Bullet body holds its own gravity value, so the new one is handed to every body that
    // uses gravity. Waking it matters as well: a sleeping body would otherwise stay where it
    // rests.
    for (auto& [key, b] : impl_->bodies) {
        if (b->component && b->component->useGravity()) {
            b->body->setGravity(ToBt(gravity));
            b->body->activate();
        }
    }
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

int PhysicsWorld::volumeCount() const {
    return static_cast<int>(impl_->volumes.size());
}

// --- registration -------------------------------------------------------------------------------

void PhysicsWorld::Impl::QueueVolume(VolumeEntry& v) {
    // The flag keeps an entry from standing in the pending list twice, so a volume changed five
    // times between flushes is rebuilt once.
    if (v.queued) return;
    v.queued = true;
    pendingVolumes.push_back(&v);
}

void PhysicsWorld::Impl::QueueBody(BodyEntry& b) {
    b.shapeDirty = true;
    if (b.queued) return;
    b.queued = true;
    pendingBodies.push_back(&b);
}

// Here dirty doubles as the "already queued" flag; Flush clears it before it rebuilds the joint.
void PhysicsWorld::Impl::QueueJoint(JointEntry& j) {
    if (j.dirty) return;
    j.dirty = true;
    pendingJoints.push_back(&j);
}

// Creates the bookkeeping alone; the shape and the Bullet object appear at the next flush. The
// volumes map owns the entry, and the returned pointer stays valid until the collider is
// unregistered and the dead lists are freed.
VolumeEntry* PhysicsWorld::RegisterCollider(Collider& collider) {
    auto owned = std::make_unique<VolumeEntry>();
    VolumeEntry* v = owned.get();
    v->collider = &collider;
    v->owner = &collider.gameObject();
    v->ref = Ref<Collider>(&collider);
    v->serial = collider.serial();
    impl_->volumes.emplace(v, std::move(owned));
    impl_->tracked[v->owner].volumes.push_back(v);
    impl_->QueueVolume(*v);
    return v;
}

void PhysicsWorld::UnregisterCollider(Collider& collider) {
    auto found = impl_->tracked.find(&collider.gameObject());
    if (found == impl_->tracked.end()) return;
    auto& list = found->second.volumes;
    auto it =
        std::find_if(list.begin(), list.end(), [&](VolumeEntry* v) { return v->collider == &collider; });
    if (it == list.end()) return;
    VolumeEntry* v = *it;
    list.erase(it);
    // The tracked record is shared with the object's body, so it may go only when neither a body
    // nor volumes are left.
    if (list.empty() && !found->second.body) impl_->tracked.erase(found);
    // Has to run before Detach and before collider is cleared, while the entry still shows what it
    // was attached to.
    impl_->ForgetPairsOf(*v);
    impl_->Detach(*v);
    if (v->queued) EraseValue(impl_->pendingVolumes, v);
    v->collider = nullptr;
    auto owned = impl_->volumes.find(v);
    // The entry is parked and not destroyed, because a body's compound may still point at its
    // shape until Flush has rebuilt that body.
    impl_->deadVolumes.push_back(std::move(owned->second));
    impl_->volumes.erase(owned);
}

// Marks both parts because a change may concern the shape or the way it is attached, for example
// solid to trigger.
void PhysicsWorld::ColliderChanged(VolumeEntry& volume) {
    volume.shapeDirty = true;
    volume.attachDirty = true;
    impl_->QueueVolume(volume);
}

// Gives the body found when the volume was last attached, so a change of parent shows after the
// next flush.
Rigidbody* PhysicsWorld::AttachedBody(const VolumeEntry& volume) const {
    return volume.body ? volume.body->component : nullptr;
}

// Sets up the Bullet body with an empty shape but leaves it out of the world; the flush adds it
// through RebuildBody. Returns null if the object already has a body, so callers must cope with a
// Rigidbody that has no entry.
BodyEntry* PhysicsWorld::RegisterBody(Rigidbody& rigidbody) {
    SceneObject* object = &rigidbody.gameObject();
    Impl::Tracked& tracked = impl_->tracked[object];
    if (tracked.body) {
        Log::Warning("'" + object->name() + "' has a second Rigidbody; it is ignored");
        return nullptr;
    }
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry* b = owned.get();
    b->component = &rigidbody;
    b->owner = object;
    b->ref = Ref<Rigidbody>(&rigidbody);
    b->serial = impl_->nextBodySerial++;
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, impl_->emptyShape.get());
    info.m_startWorldTransform = PoseOf(object->transform());
    b->body = impl_->bodyStore.Make(info);
    b->body->setUserPointer(static_cast<EntryHead*>(b));
    impl_->RefreshPairInfo(*b->body);
    b->kinematic = rigidbody.isKinematic();
    if (!b->kinematic) {
        b->body->setLinearVelocity(ToBt(rigidbody.kinematicVelocity()));
        b->body->setAngularVelocity(ToBt(rigidbody.kinematicAngularVelocity()));
    }
    tracked.body = b;
    impl_->bodies.emplace(b, std::move(owned));
    // Volumes at and under the object may belong to this body now.
    std::vector<VolumeEntry*> below;
    // This also gathers volumes that belong to bodies further down. Queuing them does no harm,
    // since Attach asks NearestBody again and they return to the body they had.
    impl_->CollectVolumesBelow(object->transform(), below);
    for (VolumeEntry* v : below) {
        v->attachDirty = true;
        impl_->QueueVolume(*v);
    }
    // Joints that wait for a body may hold now.
    for (auto& [key, j] : impl_->joints) {
        if (!j->constraint) impl_->QueueJoint(*j);
    }
    impl_->QueueBody(*b);
    return b;
}

void PhysicsWorld::UnregisterBody(Rigidbody& rigidbody) {
    auto found = impl_->tracked.find(&rigidbody.gameObject());
    // The last test matters for an ignored second Rigidbody: removing it must not take away the
    // entry of the first.
    if (found == impl_->tracked.end() || !found->second.body || found->second.body->component != &rigidbody)
        return;
    BodyEntry* b = found->second.body;
    found->second.body = nullptr;
    if (found->second.volumes.empty()) impl_->tracked.erase(found);
    // Constraints refer to the Bullet body, so they go before it leaves the world. The joints are
    // queued again and wait for a new body.
    for (auto& [key, j] : impl_->joints) {
        if (j->bodyA == b || j->bodyB == b) {
            impl_->ReleaseJointConstraint(*j);
            impl_->QueueJoint(*j);
        }
    }
    if (b->inWorld) impl_->world->removeRigidBody(b->body.get());
    b->inWorld = false;
    // Its volumes become static (or move with a body further up) at the next flush.
    for (VolumeEntry* v : b->solids) {
        // Reset by hand, because Detach would erase from the list being walked and queue the body
        // that is leaving. A solid has no Bullet object of its own, so there is nothing else to
        // undo.
        v->mode = VolumeEntry::Mode::None;
        v->body = nullptr;
        v->attachDirty = true;
        impl_->QueueVolume(*v);
    }
    for (VolumeEntry* v : b->sensors) {
        // A sensor keeps its mode and its ghost object, so the Detach in the next flush can still
        // remove it from the world. Clearing body stops that Detach from touching the dead entry.
        v->body = nullptr;
        v->attachDirty = true;
        impl_->QueueVolume(*v);
    }
    b->solids.clear();
    b->sensors.clear();
    EraseValue(impl_->movers, b);
    if (b->queued) EraseValue(impl_->pendingBodies, b);
    b->component = nullptr;
    auto owned = impl_->bodies.find(b);
    impl_->deadBodies.push_back(std::move(owned->second));
    impl_->bodies.erase(owned);
}

void PhysicsWorld::BodyChanged(BodyEntry& body) {
    // At once, outside the step: a handler that lets a body go and pushes it in the same call must
    // find it dynamic already.
    if (body.component) {
        // Uses the solids known since the last flush; volumes still waiting in the queue join when
        // Flush rebuilds the body again.
        impl_->RebuildBody(body);
    }
    // A non-convex mesh joins a body only while it is kinematic.
    std::vector<VolumeEntry*> below;
    impl_->CollectVolumesBelow(body.owner->transform(), below);
    for (VolumeEntry* v : below) {
        if (v->built.concave) {
            v->attachDirty = true;
            impl_->QueueVolume(*v);
        }
    }
}

void PhysicsWorld::SetKinematicMover(BodyEntry& body, bool moves) {
    auto it = std::find(impl_->movers.begin(), impl_->movers.end(), &body);
    if (moves && it == impl_->movers.end()) impl_->movers.push_back(&body);
    if (!moves && it != impl_->movers.end()) impl_->movers.erase(it);
}

// Sets the transform and the Bullet body together, so nothing is left for Flush to do for the body
// itself. The interpolation pose is set as well, so that the jump is not taken for a movement with
// a velocity.
void PhysicsWorld::TeleportBody(BodyEntry& body, Vector3 position, Quaternion rotation) {
    impl_->writingPoses = true;
    body.owner->transform().SetPositionAndRotation(position, rotation);
    impl_->writingPoses = false;
    const btTransform pose(ToBt(rotation), ToBt(position));
    body.body->setWorldTransform(pose);
    body.body->setInterpolationWorldTransform(pose);
    body.body->activate(true);
    if (body.inWorld) impl_->world->updateSingleAabb(body.body.get());
    impl_->FollowBody(body);
}

JointEntry* PhysicsWorld::RegisterJoint(FixedJoint& joint) {
    auto owned = std::make_unique<JointEntry>();
    JointEntry* j = owned.get();
    j->component = &joint;
    j->owner = &joint.gameObject();
    // QueueJoint passes over a joint whose flag is set, so it must be clear here or the joint
    // would never be built.
    j->dirty = false;
    impl_->joints.emplace(j, std::move(owned));
    impl_->QueueJoint(*j);
    return j;
}

void PhysicsWorld::UnregisterJoint(FixedJoint& joint) {
    auto it = std::find_if(impl_->joints.begin(), impl_->joints.end(),
                           [&](const auto& entry) { return entry.second->component == &joint; });
    if (it == impl_->joints.end()) return;
    JointEntry* j = it->second.get();
    impl_->ReleaseJointConstraint(*j);
    if (j->dirty) EraseValue(impl_->pendingJoints, j);
    j->component = nullptr;
    impl_->deadJoints.push_back(std::move(it->second));
    impl_->joints.erase(it);
}

void PhysicsWorld::JointChanged(JointEntry& joint) {
    impl_->ReleaseJointConstraint(joint);
    impl_->QueueJoint(joint);
}

// --- sync ---------------------------------------------------------------------------------------

BodyEntry* PhysicsWorld::Impl::NearestBody(const SceneObject& object) const {
    // Starts at the object itself, so a body on the same object wins over one on a parent.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto it = tracked.find(&t->gameObject());
        if (it != tracked.end() && it->second.body) return it->second.body;
    }
    return nullptr;
}

// Walks the subtree with its own stack, root included, and does not stop at nested bodies.
void PhysicsWorld::Impl::CollectVolumesBelow(Transform& root, std::vector<VolumeEntry*>& found) const {
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        auto it = tracked.find(&t->gameObject());
        if (it != tracked.end())
            found.insert(found.end(), it->second.volumes.begin(), it->second.volumes.end());
        for (Transform* child : t->children()) stack.push_back(child);
    }
}

void PhysicsWorld::Impl::MarkSubtree(Transform& root, std::vector<BodyEntry*>& bodiesMoved,
                                     std::vector<VolumeEntry*>& moved) {
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        auto it = tracked.find(&t->gameObject());
        if (it != tracked.end()) {
            // The mark lists an entry once per flush, even if both its object and a parent were
            // changed and the subtree is walked twice.
            if (BodyEntry* b = it->second.body; b && b->mark != flushMark) {
                b->mark = flushMark;
                bodiesMoved.push_back(b);
            }
            for (VolumeEntry* v : it->second.volumes) {
                if (v->mark == flushMark) continue;
                v->mark = flushMark;
                moved.push_back(v);
            }
        }
        for (Transform* child : t->children()) stack.push_back(child);
    }
}

btTransform PhysicsWorld::Impl::ShapePose(const VolumeEntry& v) const {
    const Transform& t = v.owner->transform();
    const Quaternion rotation = t.rotation();
    // The centre is scaled first and then rotated into the world. With no rotation, a centre at x
    // = 1 under scale 2 on an object at x = 10 puts the shape at x = 12.
    const Vector3 offset = Vector3::Scale(v.collider->shapeCenter(), t.lossyScale());
    return btTransform(ToBt(rotation), ToBt(t.position() + rotation * offset));
}

// Undoes what Attach did for the volume's mode and leaves it at None, so calling it again changes
// nothing. The built shape is kept for the next Attach.
void PhysicsWorld::Impl::Detach(VolumeEntry& v) {
    switch (v.mode) {
        case VolumeEntry::Mode::Static:
        case VolumeEntry::Mode::Sensor:
            world->removeCollisionObject(v.object.get());
            v.object.reset();
            if (v.mode == VolumeEntry::Mode::Sensor) {
                EraseValue(sensors, &v);
                if (v.body) EraseValue(v.body->sensors, &v);
            }
            break;
        case VolumeEntry::Mode::Joined:
            EraseValue(v.body->solids, &v);
            // The body's shape still contains this volume, so the body must be rebuilt before that
            // shape may be freed.
            QueueBody(*v.body);
            break;
        case VolumeEntry::Mode::None:
            break;
    }
    v.mode = VolumeEntry::Mode::None;
    v.body = nullptr;
}

bool PhysicsWorld::Impl::RebuildShape(VolumeEntry& v) {
    // The old shape may still be part of a body's compound; it lives on in deadShapes until the
    // end of the flush, after the bodies have been rebuilt.
    if (v.built.shape) deadShapes.push_back(std::move(v.built));
    v.built = BuiltShape();
    v.builtScale = v.owner->transform().lossyScale();
    v.shapeDirty = false;
    // If the collider yields no shape, built is emptied of anything half filled and Attach then
    // leaves the volume out of the world.
    if (!v.collider->BuildShape(v.builtScale, v.built)) {
        v.built = BuiltShape();
        return false;
    }
    shapeCache.Share(v.built);
    return true;
}

void PhysicsWorld::Impl::Attach(VolumeEntry& v) {
    // Tells the later pass over moved volumes that this one already has its current pose.
    v.placed = flushMark;
    v.attachDirty = false;
    if (!v.built.shape) return;
    BodyEntry* body = NearestBody(*v.owner);
    if (v.collider->isTrigger()) {
        v.mode = VolumeEntry::Mode::Sensor;
        v.body = body;
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionShape(v.built.shape.get());
        ghost->setUserPointer(static_cast<EntryHead*>(&v));
        ghost->setWorldTransform(ShapePose(v));
        v.object = std::move(ghost);
        // Flags and activation state are set before the ghost enters the world, so Bullet never
        // sees it in an unfinished state.
        MakeSensorMoving(v);
        world->addCollisionObject(v.object.get(), btBroadphaseProxy::SensorTrigger,
                                  btBroadphaseProxy::AllFilter);
        sensors.push_back(&v);
        if (body) body->sensors.push_back(&v);
        return;
    }
    if (body) {
        if (v.built.concave && !body->component->isKinematic()) {
            Log::Warning("MeshCollider on '" + v.owner->name() +
                         "' is not convex and cannot move with a dynamic body; it is left out");
            return;
        }
        v.mode = VolumeEntry::Mode::Joined;
        v.body = body;
        // Keeps solids ordered by serial, and with it the order of the compound's children,
        // however late a volume joins.
        auto at = std::lower_bound(
            body->solids.begin(), body->solids.end(), &v,
            [](const VolumeEntry* a, const VolumeEntry* b) { return a->serial < b->serial; });
        body->solids.insert(at, &v);
        QueueBody(*body);
        return;
    }
    v.mode = VolumeEntry::Mode::Static;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(v.built.shape.get());
    object->setUserPointer(static_cast<EntryHead*>(&v));
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setWorldTransform(ShapePose(v));
    object->forceActivationState(ISLAND_SLEEPING);
    v.object = std::move(object);
    RefreshPairInfo(*v.object);
    // The mask takes out the static group, so two static volumes never form a pair in the
    // broadphase.
    world->addCollisionObject(v.object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::Impl::MakeSensorMoving(VolumeEntry& v) {
    // A sensor that never moves stays asleep and is tested only against awake bodies; one that moves
    // (with a body, or by code) stays awake so that it also finds sleeping ones.
    const bool moving = v.body != nullptr || v.moved;
    v.object->setCollisionFlags(
        btCollisionObject::CF_NO_CONTACT_RESPONSE |
        (moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
    v.object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    RefreshPairInfo(*v.object);
}

// Valid just for Static and Sensor volumes, which have an object of their own. The bounds are
// refreshed by hand because the world does not update those of sleeping and static objects.
void PhysicsWorld::Impl::PlaceOwnObject(VolumeEntry& v) {
    v.object->setWorldTransform(ShapePose(v));
    world->updateSingleAabb(v.object.get());
}

void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
    b.shapeDirty = false;
    btRigidBody& body = *b.body;
    // Bullet's cached pairs were made for the old shape; taking the body out drops them, and
    // adding it below starts afresh.
    if (b.inWorld) world->removeRigidBody(&body);
    b.inWorld = false;
    Rigidbody& rigidbody = *b.component;
    const btTransform bodyPose = PoseOf(b.owner->transform());
    const btTransform inverse = bodyPose.inverse();
    for (VolumeEntry* v : b.solids) v->relative = inverse * ShapePose(*v);
    // The old compound is held until the body has its new shape, so the body never points at a
    // destroyed one.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    if (b.solids.empty()) {
        body.setCollisionShape(emptyShape.get());
    } else if (b.solids.size() == 1 && SamePose(b.solids[0]->relative, btTransform::getIdentity())) {
        // One volume at the body's origin: its own shape, without a compound's extra work.
        body.setCollisionShape(b.solids[0]->built.shape.get());
    } else {
        // The argument turns on Bullet's bounds tree for the children: 8 volumes are tested one by
        // one, 9 get the tree.
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8);
        for (VolumeEntry* v : b.solids) b.compound->addChildShape(v->relative, v->built.shape.get());
        body.setCollisionShape(b.compound.get());
    }
    oldCompound.reset();
    body.setWorldTransform(bodyPose);
    body.setInterpolationWorldTransform(bodyPose);
    const bool kinematic = rigidbody.isKinematic();
    const bool wasKinematic = b.kinematic;
    b.kinematic = kinematic;
    rigidbody.ApplySettings();
    if (wasKinematic && !kinematic) {
        // A body let go keeps the velocity it was moved with.
        body.setLinearVelocity(ToBt(rigidbody.kinematicVelocity()) * body.getLinearFactor());
        // The factors drop frozen axes: a velocity of (0, 3, 1) with a factor of (1, 0, 1) becomes
        // (0, 0, 1).
        body.setAngularVelocity(ToBt(rigidbody.kinematicAngularVelocity()) * body.getAngularFactor());
    }
    world->addRigidBody(&body);
    // Must follow addRigidBody, which gives a dynamic body the world's gravity.
    if (!rigidbody.useGravity()) body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    b.inWorld = true;
    body.activate(true);
}

void PhysicsWorld::Impl::TeleportFromTransform(BodyEntry& b) {
    const btTransform pose = PoseOf(b.owner->transform());
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the start of the move: Bullet derives its velocity
    // from the two, so that it pushes what is in its way.
    if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    if (b.inWorld) world->updateSingleAabb(b.body.get());
}

// Can be called on a joint without a constraint. The constraint leaves the world before it is
// destroyed, and the body pointers are cleared so that they cannot outlast it.
void PhysicsWorld::Impl::ReleaseJointConstraint(JointEntry& j) {
    if (j.constraint) world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.bodyA = nullptr;
    j.bodyB = nullptr;
}

void PhysicsWorld::Impl::RebuildJoint(JointEntry& j) {
    ReleaseJointConstraint(j);
    if (!j.component) return;
    auto found = tracked.find(j.owner);
    BodyEntry* a = found != tracked.end() ? found->second.body : nullptr;
    if (!a || !a->inWorld) return;  // waits for a body on its object
    BodyEntry* b = nullptr;
    if (Rigidbody* connected = j.component->connectedBody().get()) {
        b = connected->entry();
        // A joint that returns here has no constraint, which is what makes RegisterBody queue it
        // again when the next body appears.
        if (!b || !b->inWorld || b == a) return;  // waits for the connected body
    }
    const btTransform poseA = a->body->getWorldTransform();
    const btTransform frameA = btTransform::getIdentity();
    if (b) {
        // Expresses the first body's pose in the second body's space, so the joint holds the
        // bodies as they stand now. Without rotation, A at x = 3 and B at x = 1 give a frame at x
        // = 2.
        const btTransform frameB = b->body->getWorldTransform().inverse() * poseA;
        j.constraint = std::make_unique<btFixedConstraint>(*a->body, *b->body, frameA, frameB);
    } else {
        j.constraint =
            std::make_unique<btFixedConstraint>(*a->body, btTypedConstraint::getFixedBody(), frameA, poseA);
    }
    // The second argument switches off collisions between the two linked bodies.
    world->addConstraint(j.constraint.get(), true);
    j.bodyA = a;
    j.bodyB = b;
    a->body->activate(true);
    if (b) b->body->activate(true);
}

void PhysicsWorld::Impl::Flush() {
    if (dirtyTransforms.empty() && pendingVolumes.empty() && pendingBodies.empty() && pendingJoints.empty()) {
        FreeDead();
        return;
    }
    // A new mark makes the mark, placed and built stamps of earlier flushes stale at once, with no
    // need to reset them.
    ++flushMark;
    std::vector<BodyEntry*> movedBodyList;
    std::vector<VolumeEntry*> movedVolumes;
    if (!dirtyTransforms.empty()) {
        const std::vector<Transform*> roots(dirtyTransforms.begin(), dirtyTransforms.end());
        dirtyTransforms.clear();
        for (Transform* t : roots) MarkSubtree(*t, movedBodyList, movedVolumes);
        SortBySerial(movedBodyList);
        SortBySerial(movedVolumes);
    }
    // A moved volume may have a new scale, or a new body above it after a change of parent.
    for (VolumeEntry* v : movedVolumes) {
        if (v->owner->transform().lossyScale() != v->builtScale) v->shapeDirty = true;
        // Catches a change of parent: the volume may have come under another body or left the one
        // it had.
        if (NearestBody(*v->owner) != v->body) v->attachDirty = true;
        if (v->shapeDirty || v->attachDirty) QueueVolume(*v);
    }
    // Bullet's object order decides its solver order: keep it the order of creation.
    std::vector<VolumeEntry*> volumesToAttach;
    volumesToAttach.swap(pendingVolumes);
    SortBySerial(volumesToAttach);
    for (VolumeEntry* v : volumesToAttach) {
        v->queued = false;
        if (!v->collider) continue;
        // Detach comes before the shape is replaced, so no Bullet object of this volume still uses
        // the old shape. Attach then chooses the mode anew.
        Detach(*v);
        if (v->shapeDirty || !v->built.shape) RebuildShape(*v);
        Attach(*v);
    }
    for (VolumeEntry* v : movedVolumes) {
        if (!v->collider || v->placed == flushMark) continue;
        if (v->mode == VolumeEntry::Mode::Static || v->mode == VolumeEntry::Mode::Sensor) {
            // The first move of a free sensor makes it a moving one, and moved is not reset here,
            // so later moves skip this step.
            if (v->mode == VolumeEntry::Mode::Sensor && !v->body && !v->moved) {
                v->moved = true;
                MakeSensorMoving(*v);
            }
            PlaceOwnObject(*v);
        } else if (v->mode == VolumeEntry::Mode::Joined) {
            const btTransform relative = PoseOf(v->body->owner->transform()).inverse() * ShapePose(*v);
            // If body and volume moved together, their relative pose is unchanged and no rebuild
            // is needed; only a shift against the body calls for a new compound.
            if (!SamePose(relative, v->relative)) QueueBody(*v->body);
        }
    }
    std::vector<BodyEntry*> bodiesToBuild;
    bodiesToBuild.swap(pendingBodies);
    SortBySerial(bodiesToBuild);
    for (BodyEntry* b : bodiesToBuild) {
        b->queued = false;
        if (!b->component) continue;
        RebuildBody(*b);
        b->built = flushMark;
    }
    for (BodyEntry* b : movedBodyList) {
        // A body rebuilt in this flush already took its pose from the transform, so it is not
        // placed a second time.
        if (b->component && b->inWorld && b->built != flushMark) TeleportFromTransform(*b);
    }
    // Joints come last because RebuildJoint needs bodies that are in the world at their final
    // poses.
    std::vector<JointEntry*> jointsToBuild;
    jointsToBuild.swap(pendingJoints);
    for (JointEntry* j : jointsToBuild) {
        j->dirty = false;
        RebuildJoint(*j);
    }
    FreeDead();
}

void PhysicsWorld::Impl::FreeDead() {
    // Read before the lists are emptied: the cache needs pruning only if a shape or a volume
    // holding one is about to go.
    const bool shapesLeft = !deadShapes.empty() || !deadVolumes.empty();
    deadJoints.clear();
    // Bodies go before volumes and shapes, since a body's compound points at shapes that the other
    // two lists own.
    deadBodies.clear();
    deadVolumes.clear();
    deadShapes.clear();
    if (shapesLeft) shapeCache.Prune();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Flush();
}

// --- stepping -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::WritePose(BodyEntry& b) {
    const btTransform& pose = b.body->getWorldTransform();
    b.owner->transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    FollowBody(b);
}

// Moves the body's sensors along with it, as they are separate Bullet objects; solids are part of
// the body's own shape and need nothing.
void PhysicsWorld::Impl::FollowBody(BodyEntry& b) {
    for (VolumeEntry* v : b.sensors) {
        if (v->object) PlaceOwnObject(*v);
    }
}

void PhysicsWorld::Impl::MoveKinematic(BodyEntry& b, float step) {
    Rigidbody& rigidbody = *b.component;
    btTransform pose = b.body->getWorldTransform();
    // A requested target wins over the velocity for this step. Otherwise 2 units per second with a
    // step of 0.02 moves the body by 0.04.
    if (b.hasMovePosition) {
        pose.setOrigin(b.movePosition);
    } else {
        pose.setOrigin(pose.getOrigin() + ToBt(rigidbody.kinematicVelocity()) * step);
    }
    if (b.hasMoveRotation) {
        pose.setRotation(b.moveRotation);
    } else {
        const btVector3 omega = ToBt(rigidbody.kinematicAngularVelocity());
        const float speed = static_cast<float>(omega.length());
        // The axis is omega divided by its length, so a zero angular velocity has to be skipped.
        if (speed > 0.0f) {
            btQuaternion turn(omega / speed, speed * step);
            pose.setRotation((turn * pose.getRotation()).normalized());
        }
    }
    // A target holds for one step; afterwards the velocities decide again.
    b.hasMovePosition = false;
    b.hasMoveRotation = false;
    // The interpolation pose is left at the start of the move, since Bullet derives the body's
    // velocity from the two.
    b.body->setWorldTransform(pose);
    b.body->activate(true);
    writingPoses = true;
    b.owner->transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    writingPoses = false;
    FollowBody(b);
}

void PhysicsWorld::Simulate(float step) {
    Impl& impl = *impl_;
    // Volumes switched off since the last step say goodbye before anything new is reported.
    impl.DeliverPendingExits();
    impl.Flush();
    // A copy, because SetKinematicMover erases from impl.movers during the loop.
    const std::vector<BodyEntry*> movers = impl.movers;
    for (BodyEntry* b : movers) {
        if (!b->component) continue;
        // The body was made dynamic after it became a mover, so the solver moves it from now on.
        if (!b->kinematic) {
            SetKinematicMover(*b, false);
            continue;
        }
        impl.MoveKinematic(*b, step);
        // A one-off Move ends here; a velocity keeps the body moving.
        if (b->component->kinematicVelocity() == Vector3::Zero() &&
            b->component->kinematicAngularVelocity() == Vector3::Zero()) {
            SetKinematicMover(*b, false);
        }
    }
    impl.startedContacts.clear();
    g_stepping = &impl;
    // The pose sink writes the moved bodies' poses back during the step: those writes are not
    // changes to push back to Bullet.
    impl.writingPoses = true;
    // With 0 substeps Bullet advances by exactly the given step and does not split or interpolate
    // it.
    impl.world->stepSimulation(step, 0);
    impl.writingPoses = false;
    g_stepping = nullptr;
    // Events go out after both step markers are reset, so a handler that moves an object has the
    // change recorded for the next flush.
    impl.DeliverStepEvents();
}

void PhysicsWorld::ObjectRemoved(SceneObject& object) {
    // Flush follows the recorded transform pointers, so one whose object is leaving must not stay
    // in the set.
    impl_->dirtyTransforms.erase(&object.transform());
}

void PhysicsWorld::SceneUnloading(Scene&) {
    // The scene's volumes and bodies leave one by one as their components are switched off.
}

void PhysicsWorld::DeliverExitsOf(Collider& collider) {
    impl_->DeliverExitsOf(collider);
}

}  // namespace hole
