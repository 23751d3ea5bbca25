#pragma once
// Triangle meshes: the built-in shapes and meshes made by code.
//
// Sizes follow the usual engine conventions: the cube is 1 unit on a side, the sphere 1 unit across,
// the cylinder 1 across and 2 tall, the plane 10×10 facing up (+y), the quad 1×1 facing back (−z,
// towards a default camera), the disc 1 across facing up. All are centred on their origin. Front
// faces wind counter-clockwise as seen from outside.
//
// The round shapes (sphere, cylinder, disc) carry coarser versions of themselves: a renderer draws
// the coarsest whose surface strays from the true shape by less than half a pixel where it stands
// on screen, so a small sphere far from the camera costs a few dozen triangles instead of hundreds,
// its outline within half a pixel of the full mesh's.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/FieldTraits.h"
#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace hole {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color = Color::White();
};

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    // A process-unique id, so caches of uploaded meshes never mistake a new mesh for a freed one.
    std::uint64_t id() const { return id_; }
    // Bumped by MarkChanged; the renderer uploads the mesh again when it changes.
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Makes every triangle wind counter-clockwise seen from the side its vertex normals point to.
    void FixWinding();

    // A coarser version of the shape and the most its surface strays from the true shape, in the
    // mesh's own units.
    struct Coarser {
        std::shared_ptr<const Mesh> mesh;
        float error = 0.0f;
    };
    // Finest first; empty for the shapes with flat faces and for meshes made by code.
    std::vector<Coarser> coarser;
    // The most a drawn version may stray from the true shape, in pixels.
    static constexpr float kMaxErrorPixels = 0.5f;
    // `mesh` or the coarsest of its versions whose error covers at most kMaxErrorPixels when one
    // unit of the mesh's own space spans `pixelsPerUnit` pixels on screen.
    static const std::shared_ptr<const Mesh>& ForPixelsPerUnit(const std::shared_ptr<const Mesh>& mesh,
                                                               float pixelsPerUnit);

    // --- built-in shapes (shared, never to be changed) --------------------------------------------
    static std::shared_ptr<const Mesh> Cube();
    static std::shared_ptr<const Mesh> Sphere();
    static std::shared_ptr<const Mesh> Cylinder();
    static std::shared_ptr<const Mesh> Plane();
    static std::shared_ptr<const Mesh> Quad();
    static std::shared_ptr<const Mesh> Disc();
    // A built-in shape by name ("Cube", "Sphere", "Cylinder", "Plane", "Quad", "Disc"), or nullptr.
    static std::shared_ptr<const Mesh> Builtin(std::string_view name);

    Mesh();

private:
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

using MeshRef = std::shared_ptr<const Mesh>;

// In scene files a mesh is the name of a built-in shape.
template <>
struct FieldTraits<MeshRef> {
    static void Read(const nlohmann::json& j, MeshRef& v, const LoadContext& ctx);
    static void Copy(const MeshRef& from, MeshRef& to, const CopyContext&) { to = from; }
    // A built-in shape by its name; a mesh made by code is written as null.
    static nlohmann::ordered_json Write(const MeshRef& v, const SaveContext&) {
        if (!v || Mesh::Builtin(v->name) != v) return nullptr;
        return v->name;
    }
};

}  // namespace hole
