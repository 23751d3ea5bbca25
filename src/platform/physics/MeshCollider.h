#pragma once
// A volume made of triangles: the convex hull of the mesh (`convex`, for moving bodies and triggers)
// or the triangles themselves (static volumes and kinematic bodies only). The mesh is a built-in
// primitive named by `mesh` ("cube", "cylinder", ...; see CollisionMesh) or triangles given by code,
// which take precedence while set. A non-convex mesh on a dynamic body is left out of the body's shape
// with a warning, since Bullet cannot collide moving triangle meshes.

#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace hole {

class MeshCollider : public Collider {
public:
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    // The built-in primitive used when no mesh was given by code.
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string primitiveName);
    // Triangles given by code (not stored with the scene). An empty mesh returns to the primitive.
    void SetMesh(CollisionMesh mesh);
    const CollisionMesh& codeMesh() const { return codeMesh_; }

    static void Reflect(TypeBuilder<MeshCollider>& t);

    bool BuildShape(Vector3 scale, physics_detail::BuiltShape& out) const override;

private:
    bool convex_ = false;
    std::string mesh_ = "cube";
    CollisionMesh codeMesh_;
};

}  // namespace hole
