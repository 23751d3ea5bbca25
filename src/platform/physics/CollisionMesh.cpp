/*
 * Builds the triangle lists of the named primitives and checks lists from elsewhere. Primitive
 * picks a shape: Cube and the two flat shapes list their corners directly, while the round ones go
 * through Lathe, which Sphere feeds with rings. All of them append to one mesh and share a winding
 * rule: for a triangle (a, b, c), the cross product (b - a) x (c - a) points out of the front.
 * Changing the order of any indices turns that face round.
 */
#include "platform/physics/CollisionMesh.h"

#include <cmath>

namespace hole {
namespace {
constexpr float kPi = 3.14159265358979f;

// Splits the quad along its a-c diagonal. The corners must run round the edge in order, or the two
// triangles would overlap.
void AddQuad(CollisionMesh& m, int a, int b, int c, int d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

void Cube(CollisionMesh& m) {
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 (binary 101) is
        // (0.5, -0.5, 0.5). The face lists below depend on this numbering.
        m.vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    }
    AddQuad(m, 0, 2, 3, 1);  // -z
    AddQuad(m, 4, 5, 7, 6);  // +z
    AddQuad(m, 0, 1, 5, 4);  // -y
    AddQuad(m, 2, 6, 7, 3);  // +y
    AddQuad(m, 0, 4, 6, 2);  // -x
    AddQuad(m, 1, 3, 7, 5);  // +x
}

// Rings of `segments` vertices at the given heights and radii, closed by a point at each end.
void Lathe(CollisionMesh& m, const std::vector<std::pair<float, float>>& rings, int segments, float bottom,
           float top) {
    // Indices count from here, so the shape can be added to a mesh that already has vertices. At
    // least one ring is needed, and rings must run from bottom to top to keep the faces outward.
    const int first = static_cast<int>(m.vertices.size());
    for (const auto& [y, r] : rings) {
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back({r * std::cos(a), y, r * std::sin(a)});
        }
    }
    const int ringCount = static_cast<int>(rings.size());
    for (int ring = 0; ring + 1 < ringCount; ++ring) {
        for (int s = 0; s < segments; ++s) {
            // The last segment joins back to the first: with 16 segments, s = 15 gives n = 0.
            const int n = (s + 1) % segments;
            const int a = first + ring * segments + s, b = first + ring * segments + n;
            const int c = first + (ring + 1) * segments + n, d = first + (ring + 1) * segments + s;
            AddQuad(m, a, d, c, b);
        }
    }
    const int low = static_cast<int>(m.vertices.size());
    m.vertices.push_back({0.0f, bottom, 0.0f});
    const int high = low + 1;
    m.vertices.push_back({0.0f, top, 0.0f});
    const int last = first + (ringCount - 1) * segments;
    for (int s = 0; s < segments; ++s) {
        const int n = (s + 1) % segments;
        m.indices.insert(m.indices.end(), {low, first + s, first + n});
        // The top fan takes its ring points in the opposite order to the bottom one, so that it
        // faces up while the other faces down.
        m.indices.insert(m.indices.end(), {high, last + n, last + s});
    }
}

void Sphere(CollisionMesh& m, float radius, float halfCylinder) {
    std::vector<std::pair<float, float>> rings;
    const int stacks = 8;
    // The poles, i = 0 and i = 8, are left out because their radius is zero; Lathe closes the ends
    // with single points instead.
    for (int i = 1; i < stacks; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        const float y = -radius * std::cos(phi);
        const float r = radius * std::sin(phi);
        if (i < stacks / 2) {
            // The lower half moves down and the upper half up by the same amount. For the capsule,
            // the first ring goes from about -0.46 to -0.96.
            rings.emplace_back(y - halfCylinder, r);
        } else if (i == stacks / 2) {
            // A capsule keeps its widest ring at both ends of its straight part.
            rings.emplace_back(-halfCylinder, r);
            // A plain sphere skips this second ring, which would lie on the first and give
            // triangles without area.
            if (halfCylinder > 0.0f) rings.emplace_back(halfCylinder, r);
        } else {
            rings.emplace_back(y + halfCylinder, r);
        }
    }
    Lathe(m, rings, 16, -radius - halfCylinder, radius + halfCylinder);
}
}  // namespace

std::string CollisionMesh::Validate() const {
    if (indices.size() % 3 != 0) return "the index count is not a multiple of three";
    for (int index : indices) {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned number.
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            return "index " + std::to_string(index) + " is out of the " + std::to_string(vertices.size()) +
                   " vertices";
        }
    }
    for (const Vector3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "a vertex is not finite";
    }
    return "";
}

bool CollisionMesh::Primitive(std::string_view name, CollisionMesh& out) {
    // Built in a local mesh, so an unknown name leaves the caller's `out` untouched.
    CollisionMesh m;
    if (name == "cube") {
        Cube(m);
    } else if (name == "sphere") {
        Sphere(m, 0.5f, 0.0f);
    } else if (name == "capsule") {
        Sphere(m, 0.5f, 0.5f);
    } else if (name == "cylinder") {
        // The end points lie at the same heights as the two rings, which makes both caps flat.
        Lathe(m, {{-1.0f, 0.5f}, {1.0f, 0.5f}}, 24, -1.0f, 1.0f);
    } else if (name == "plane") {
        m.vertices = {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, {-5.0f, 0.0f, 5.0f}};
        AddQuad(m, 0, 3, 2, 1);
    } else if (name == "quad") {
        m.vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
        AddQuad(m, 0, 3, 2, 1);
    } else {
        return false;
    }
    out = std::move(m);
    return true;
}

}  // namespace hole
