#pragma once
// Draws a mesh with its material under the object's transform.

#include "platform/render/Mesh.h"
#include "platform/render/Renderable.h"

namespace hole {

class MeshRenderer : public Renderable {
public:
    MeshRef mesh = Mesh::Cube();

    void CollectDraws(DrawList& list, const RenderView& view) override;
    static void Reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace hole
