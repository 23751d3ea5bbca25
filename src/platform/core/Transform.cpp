/*
 * Stores each pose relative to its parent and derives world values by recursing up the parent
 * chain. World setters convert their argument into the parent's space and store it as local
 * values. Changes to the pose or parent end in Touch, which stamps a new version, tells the owner
 * and then calls the observers. The version counter and the observer list are shared by all
 * transforms.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string_view>

#include "platform/core/SceneObject.h"

namespace hole {
namespace {
// One counter for all transforms makes versions comparable along a parent chain. It is incremented
// before use, so 0 remains the version of a transform that never changed.
std::uint64_t g_transformVersion = 0;

struct ObserverEntry {
    Transform::ChangeObserver observer;
    void* context;
};
std::vector<ObserverEntry> g_observers;

// An axis scaled to zero has no inverse; giving 0 keeps infinities and NaN out of the converted
// points and scales.
float SafeInverse(float value) {
    return value == 0.0f ? 0.0f : 1.0f / value;
}
}  // namespace

// The version is set first so that the owner and the observers already see the new one. Observers
// must not add or remove observers from the callback, since that would invalidate the loop over
// the list.
void Transform::Touch() {
    version_ = ++g_transformVersion;
    owner_.OnTransformChanged();
    for (const ObserverEntry& entry : g_observers) entry.observer(*this, entry.context);
}

// Duplicates are kept: a pair added twice is called twice per change, and one RemoveChangeObserver
// call drops both.
void Transform::AddChangeObserver(ChangeObserver observer, void* context) {
    g_observers.push_back({observer, context});
}

void Transform::RemoveChangeObserver(ChangeObserver observer, void* context) {
    g_observers.erase(std::remove_if(g_observers.begin(), g_observers.end(),
                                     [&](const ObserverEntry& e) {
                                         return e.observer == observer && e.context == context;
                                     }),
                      g_observers.end());
}

void Transform::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    Touch();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // Normalising here keeps rounding errors from building up when Rotate multiplies onto the
    // stored value again and again.
    localRotation_ = rotation.Normalized();
    Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    Touch();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    // The parent's rotation stands on the left, so the local rotation is applied first.
    return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    // Solves parent * local = world for local.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    // The same values as SetPosition then SetRotation (the position is taken through the parent, which
    // does not change), with one change notice instead of two: the physics world writes every moved
    // body back through here.
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(position);
        localRotation_ = (Quaternion::Inverse(parent_->rotation()) * rotation).Normalized();
    } else {
        localPosition_ = position;
        localRotation_ = rotation.Normalized();
    }
    Touch();
}

// Multiplies axis by axis: a local x scale of 3 under a parent of 2 gives 6.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, rotates, then moves, and hands the result to the parent. With position (10, 0, 0), scale
// 2 and no rotation, (1, 0, 0) becomes (12, 0, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost ancestor first: (12, 0, 0) less the position
// is (2, 0, 0), and halving gives (1, 0, 0) back.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
            unrotated.z * SafeInverse(localScale_.z)};
}

// Position plays no part, so this suits offsets rather than points.
Vector3 Transform::TransformVector(Vector3 local) const {
    return rotation() * Vector3::Scale(lossyScale(), local);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        const Quaternion world = rotation();
        // The bracket is the world turn expressed in local axes; multiplied out, the product is
        // turn * world.
        SetRotation(world * (Quaternion::Inverse(world) * turn * world));
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}

// Swings the offset from the point, then turns the object by the same amount: half a turn about up
// through the origin takes (1, 0, 0) to (-1, 0, 0). Observers are notified twice, once per setter.
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    const Vector3 direction = worldTarget - position();
    if (direction.Normalized() == Vector3::Zero()) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

// Unlinks only: the local values stay and Touch is not called, so the caller must do the rest.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world values must be read before the parent changes, as they are derived through the old
    // chain.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = owner_.activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ =
            parent_ ? (Quaternion::Inverse(parent_->rotation()) * worldRotation).Normalized() : worldRotation;
        // Divides the parent's scale out per axis: a world scale of 6 under a parent of 2 is
        // stored as 3, and a parent axis of 0 stores 0.
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::One();
        localScale_ = {worldScale.x * SafeInverse(parentScale.x), worldScale.y * SafeInverse(parentScale.y),
                       worldScale.z * SafeInverse(parentScale.z)};
    }
    // Runs once the links and local values are final, so whoever is notified sees the finished
    // hierarchy.
    Touch();
    owner_.OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_.RootIndex();
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the size is the last valid slot: with three siblings, index 9
    // becomes 2 and puts this one last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// The climb ends because SetParent refuses cycles.
Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_) {
        if (child->owner_.name() == childName) return child;
    }
    return nullptr;
}

}  // namespace hole
