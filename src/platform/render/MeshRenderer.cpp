#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/TransformMatrix.h"

namespace hole {

void MeshRenderer::CollectDraws(DrawList& list, const RenderView& view) {
    if (!mesh) return;
    const Material& m = DrawMaterial();
    const glm::mat4 model = LocalToWorldMatrix(transform());
    const Vector3 position{model[3].x, model[3].y, model[3].z};
    list.AddMesh(mesh, model, m, m.color, maskRole(), view.Depth(position));
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
}

}  // namespace hole
