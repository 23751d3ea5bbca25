#pragma once
// 4×4 matrices of transforms for drawing (glm, column-major as OpenGL takes them).

#include <glm/mat4x4.hpp>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace hole {

class Transform;

// Translation · rotation · scale.
glm::mat4 TrsMatrix(Vector3 position, Quaternion rotation, Vector3 scale);
// The local-to-world matrix through the parent chain (exact, shear included).
glm::mat4 LocalToWorldMatrix(const Transform& transform);
Vector3 TransformPoint(const glm::mat4& m, Vector3 p);

}  // namespace hole
