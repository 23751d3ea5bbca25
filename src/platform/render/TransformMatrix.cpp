/*
 * Composes position, rotation and scale into glm matrices and follows a transform's parents up to
 * world space.
 */
#include "platform/render/TransformMatrix.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"

namespace hole {

glm::mat4 TrsMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
    // This glm constructor takes w first.
    glm::mat4 m = glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
    // Scaling the rotation's columns equals rotation · scale, so a point is scaled along its own
    // axes before it is turned.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
    return m;
}

glm::mat4 LocalToWorldMatrix(const Transform& transform) {
    const glm::mat4 local =
        TrsMatrix(transform.localPosition(), transform.localRotation(), transform.localScale());
    // The parent stands on the left, so a point goes through the local matrix first and the root's
    // last.
    if (const Transform* parent = transform.parent()) return LocalToWorldMatrix(*parent) * local;
    return local;
}

Vector3 TransformPoint(const glm::mat4& m, Vector3 p) {
    const glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
    return {r.x, r.y, r.z};
}

}  // namespace hole
