/*
 * Feeds a scene's live objects into a running hash by a recursive walk from each root, writing an
 * object's own values before those of its children.
 */
#include "platform/core/SceneHash.h"

#include <cstdint>

#include "platform/core/Fnv1a.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace hole {
namespace {

void HashTree(const Transform& transform, Fnv1a& hash) {
    const SceneObject& object = transform.gameObject();
    if (object.IsDestroyed()) return;
    hash.AddText(object.name());
    // The count fixes the shape of the tree. Without it, A with children B and C would give the
    // same names in the same order as A > B > C; the counts 2, 0, 0 and 1, 1, 0 tell them apart.
    // Destroyed children are left out, as the recursion skips them too.
    std::uint64_t liveChildren = 0;
    for (const Transform* child : transform.children())
        liveChildren += child->gameObject().IsDestroyed() ? 0 : 1;
    hash.AddU64(liveChildren);
    const Vector3 position = transform.localPosition();
    const Quaternion rotation = transform.localRotation();
    const Vector3 scale = transform.localScale();
    for (float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w,
                        scale.x, scale.y, scale.z})
        hash.AddFloat(value);
    for (const Transform* child : transform.children()) HashTree(*child, hash);
}

}  // namespace

void HashSceneTransforms(const Scene& scene, Fnv1a& hash) {
    for (const SceneObject* root : scene.rootObjects()) HashTree(root->transform(), hash);
}

}  // namespace hole
