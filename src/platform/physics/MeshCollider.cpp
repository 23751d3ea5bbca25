/*
 * Turns a mesh into a Bullet shape, either a convex hull of its vertices or a tree over its
 * triangles. The setters only store their value and call ShapeChanged; BuildShape later picks the
 * source mesh, validates it, scales it and builds the shape. Bad input is logged and reported as
 * false before `out` is written.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternals.h"

namespace hole {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("convex", &MeshCollider::convex_)
        .Field("mesh", &MeshCollider::mesh_, [](const std::string& name) {
            // A name is tested by building its primitive and dropping the result, so the names
            // accepted here are the ones BuildShape can resolve.
            CollisionMesh probe;
            return CollisionMesh::Primitive(name, probe) ? std::string()
                                                         : "no built-in collision mesh named '" + name + "'";
        });
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::string primitiveName) {
    mesh_ = std::move(primitiveName);
    ShapeChanged();
}

void MeshCollider::SetMesh(CollisionMesh mesh) {
    codeMesh_ = std::move(mesh);
    ShapeChanged();
}

bool MeshCollider::BuildShape(Vector3 scale, physics_detail::BuiltShape& out) const {
    CollisionMesh primitive;
    const CollisionMesh* mesh = &codeMesh_;
    if (codeMesh_.empty()) {
        if (!CollisionMesh::Primitive(mesh_, primitive)) {
            Log::Error("MeshCollider on '" + gameObject().name() + "': unknown mesh \"" + mesh_ + "\"");
            return false;
        }
        mesh = &primitive;
    }
    // This must come before the triangle loop, which uses the indices without checking them.
    if (const std::string problem = mesh->Validate(); !problem.empty()) {
        Log::Error("MeshCollider on '" + gameObject().name() + "': " + problem);
        return false;
    }
    // Scale signs are dropped, because mirroring along one axis would turn the triangles' winding
    // over.
    const Vector3 s = physics_detail::Abs(scale);
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : mesh->vertices)
            hull->addPoint(physics_detail::ToBt(Vector3::Scale(v, s)), false);
        // The points were added with `false`, which puts off the bounds update, so it is done once
        // here instead of once per point.
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        out.shape = std::move(hull);
        return true;
    }
    // Only this path needs indices; the hull above is made from vertices alone.
    if (mesh->indices.empty()) {
        Log::Error("MeshCollider on '" + gameObject().name() + "': the mesh has no triangles");
        return false;
    }
    auto triangles = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const auto vertex = [&](std::size_t k) {
            return physics_detail::ToBt(
                Vector3::Scale(mesh->vertices[static_cast<std::size_t>(mesh->indices[i + k])], s));
        };
        triangles->addTriangle(vertex(0), vertex(1), vertex(2), false);
    }
    // The shape refers to the triangle data without owning it, so `out.mesh` must keep that data
    // alive for as long as the shape is used.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    out.mesh = std::move(triangles);
    out.concave = true;
    return true;
}

}  // namespace hole
