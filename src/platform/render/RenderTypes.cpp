/*
 * Ties each render component's class to its scene-file name, naming Renderable as the base of the
 * drawn ones.
 */
#include "platform/render/RenderTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace hole {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    // Renderable has a pure virtual CollectDraws, so no object of this type itself can exist. It
    // is registered ahead of the types that name it as their base.
    registry.Register<Renderable>("Renderer");
    registry.Register<MeshRenderer, Renderable>("MeshRenderer");
    registry.Register<LineRenderer, Renderable>("LineRenderer");
    registry.Register<SpriteRenderer, Renderable>("SpriteRenderer");
    registry.Register<TextMesh, Renderable>("TextMesh");
    registry.Register<ParticleBurst, Renderable>("ParticleBurst");
}

}  // namespace hole
