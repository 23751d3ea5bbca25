#pragma once
// Draws a mesh with its material under the object's transform; a mesh wholly outside the camera's
// view volume is left out of the frame, and a round shape small on screen is drawn with the coarsest
// version of it that looks the same (see Mesh).

#include <cstdint>

#include "platform/render/Mesh.h"
#include "platform/render/Renderable.h"

namespace hole {

class MeshRenderer : public Renderable {
public:
    MeshRef mesh = Mesh::Cube();

    void CollectDraws(DrawList& list, const RenderView& view) override;
    static void Reflect(TypeBuilder<MeshRenderer>& t);

private:
    // The mesh's bounding sphere in its own space, kept while the mesh stays the same.
    void RefreshBounds();
    std::uint64_t boundsMeshId_ = 0;
    std::uint64_t boundsMeshVersion_ = 0;
    bool boundsValid_ = false;
    Vector3 boundsCenter_;
    float boundsRadius_ = 0.0f;
    // The same sphere in the world, kept while neither the mesh nor the transform changes: a renderer
    // that lies still out of view costs only these checks and the test against the view.
    bool WorldBoundsCurrent() const;
    void RefreshWorldBounds();
    bool worldBoundsValid_ = false;
    std::uint64_t worldBoundsVersion_ = 0;
    Vector3 worldCenter_;
    float worldRadius_ = 0.0f;
};

}  // namespace hole
