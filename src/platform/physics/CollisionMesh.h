#pragma once
// Triangles for a MeshCollider: vertex positions and three indices per triangle, given by code or
// taken from a built-in primitive (the same unit shapes the renderer draws).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"

namespace hole {

struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle

    bool empty() const { return vertices.empty(); }
    // Empty when the indices are not whole triangles of existing vertices; else "".
    std::string Validate() const;

    // The built-in primitives: "cube" (1 unit, centred), "sphere" (radius 0.5), "cylinder"
    // (radius 0.5, 2 units tall), "capsule" (radius 0.5, 2 units tall), "plane" (10 × 10 in x/z,
    // facing up) and "quad" (1 × 1 in x/y, facing −z). Returns false for any other name.
    static bool Primitive(std::string_view name, CollisionMesh& out);
};

}  // namespace hole
