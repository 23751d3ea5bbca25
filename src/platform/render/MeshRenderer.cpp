/*
 * Hands each visible mesh to the frame's draw list. CollectDraws drives the rest: it refreshes the
 * bounding sphere if needed, tests it against the view, picks a level of detail and adds the draw.
 * The sphere is cached twice, in mesh space by mesh id and version and in world space by the
 * transform's version as well, so an object that only moves never has its vertices scanned again.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"
#include "platform/render/TransformMatrix.h"

namespace hole {

void MeshRenderer::RefreshBounds() {
    // The id catches another mesh being assigned, the version a change to the same mesh.
    if (boundsValid_ && boundsMeshId_ == mesh->id() && boundsMeshVersion_ == mesh->version()) return;
    boundsMeshId_ = mesh->id();
    boundsMeshVersion_ = mesh->version();
    boundsValid_ = true;
    if (mesh->vertices.empty()) {
        boundsCenter_ = Vector3::Zero();
        boundsRadius_ = 0.0f;
        return;
    }
    Vector3 low = mesh->vertices.front().position;
    Vector3 high = low;
    for (const MeshVertex& v : mesh->vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                std::max(high.z, v.position.z)};
    }
    // The centre is the middle of the bounding box, and the radius is measured to the farthest
    // vertex rather than to a box corner. For an octahedron with its points at distance 1 this
    // gives 1, not the half diagonal 1.73.
    boundsCenter_ = (low + high) * 0.5f;
    float radius = 0.0f;
    for (const MeshVertex& v : mesh->vertices)
        radius = std::max(radius, (v.position - boundsCenter_).Magnitude());
    boundsRadius_ = radius;
}

bool MeshRenderer::WorldBoundsCurrent() const {
    return worldBoundsValid_ && worldBoundsVersion_ == transform().WorldVersion() &&
           boundsMeshId_ == mesh->id() && boundsMeshVersion_ == mesh->version();
}

void MeshRenderer::RefreshWorldBounds() {
    RefreshBounds();
    const glm::mat4& model = WorldMatrix();
    // The sphere under the matrix: its centre moved, its radius stretched by the longest axis.
    const glm::vec4 center = model * glm::vec4(boundsCenter_.x, boundsCenter_.y, boundsCenter_.z, 1.0f);
    // Squared lengths are compared so that one root is enough: a scale of (1, 3, 2) gives a
    // maximum of 9 and a stretch of 3.
    const float stretch = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                              glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                              glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    worldCenter_ = {center.x, center.y, center.z};
    worldRadius_ = boundsRadius_ * stretch;
    // Read after WorldMatrix() above, so the stamp belongs to the matrix the sphere was made with.
    worldBoundsVersion_ = worldMatrixVersion();
    worldBoundsValid_ = true;
}

void MeshRenderer::CollectDraws(DrawList& list, const RenderView& view) {
    if (!mesh) return;
    if (!WorldBoundsCurrent()) RefreshWorldBounds();
    if (!view.SphereVisible(worldCenter_, worldRadius_)) return;
    // Has to come before NormalMatrix() below, which follows the matrix fetched last.
    const glm::mat4& model = WorldMatrix();
    const Material& m = DrawMaterial();
    const Vector3 position{model[3].x, model[3].y, model[3].z};
    // The mesh's own units are stretched by at most worldRadius_ / boundsRadius_ in the world.
    const float stretch = boundsRadius_ > 0.0f ? worldRadius_ / boundsRadius_ : 0.0f;
    // With a mesh radius of 0.5, a world radius of 1.5 and 100 pixels per world unit, one mesh
    // unit spans up to 300 pixels.
    const MeshRef& drawn =
        Mesh::ForPixelsPerUnit(mesh, view.PixelsPerUnit(worldCenter_, worldRadius_) * stretch);
    list.AddMesh(drawn, model, NormalMatrix(), m, m.color, maskRole(), view.Depth(position));
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
}

}  // namespace hole
