#pragma once
// The transform of a scene object: local position, rotation and scale, and the parent chain that
// derives the world values.
//
// World values are computed through the parent chain on demand. Every change bumps a version number
// that is global and monotonic, so systems that mirror poses (physics) can tell what moved.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace hole {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return owner_; }

    // --- local values ---------------------------------------------------------------------------
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);

    // --- world values ---------------------------------------------------------------------------
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale, ignoring any shear a rotated parent with non-uniform scale would add.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const;

    // --- movement -------------------------------------------------------------------------------
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    // Turns by Euler angles (z, then x, then y) about the local or world axes.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    // Turns about `axis` through the world point `point`, moving the position too.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    // Turns forward toward a world point with the world's up; a target at the object's own
    // position leaves the rotation as it is.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

    // --- hierarchy ------------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    // Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();
    // The first direct child with this name, or nullptr.
    Transform* Find(std::string_view childName) const;

    // Monotonic counter of the last change of this transform or of any ancestor.
    std::uint64_t WorldVersion() const {
        std::uint64_t newest = version_;
        for (const Transform* t = parent_; t; t = t->parent_)
            newest = newest < t->version_ ? t->version_ : newest;
        return newest;
    }
    std::uint64_t LocalVersion() const { return version_; }

    // --- change notification --------------------------------------------------------------------
    // Called after every change of a transform's local values or parent (not of its ancestors'):
    // systems that mirror poses keep a dirty list instead of polling every object.
    using ChangeObserver = void (*)(Transform& changed, void* context);
    static void AddChangeObserver(ChangeObserver observer, void* context);
    static void RemoveChangeObserver(ChangeObserver observer, void* context);

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    void Touch();
    void DetachFromParent();

    SceneObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
};

}  // namespace hole
