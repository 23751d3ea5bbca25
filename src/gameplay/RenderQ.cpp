/*
 * Writes one stored number into the renderer's material on each Update, so a queue value set
 * elsewhere lasts only until the next one.
 */
#include "gameplay/RenderQ.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/render/Renderable.h"

void RenderQ::Reflect(hole::TypeBuilder<RenderQ>& t) {
    t.Field("RenderQint", &RenderQ::RenderQint);
}

void RenderQ::Update() {
    hole::Renderable* renderer = GetComponent<hole::Renderable>();
    if (!renderer) return;
    if (const hole::MaterialRef& own = renderer->material()) own->renderQueue = RenderQint;
}
