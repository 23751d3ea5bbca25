#pragma once
// Registers the render components with the type registry, under their scene-file names:
// "Camera", "Light", "Renderer" (the base of the drawn ones), "MeshRenderer", "LineRenderer",
// "SpriteRenderer", "TextMesh", "ParticleBurst".

namespace hole {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace hole
