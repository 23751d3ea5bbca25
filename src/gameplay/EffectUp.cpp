/*
 * Starts a fade and a lift of equal length side by side; the lift's completion destroys the
 * object.
 */
#include "gameplay/EffectUp.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

void EffectUp::Reflect(hole::TypeBuilder<EffectUp>& t) {
    t.Field("text", &EffectUp::text).Method("Init", &EffectUp::Init);
}

void EffectUp::Init(std::string str) {
    if (hole::TextMesh* mesh = text.get()) {
        mesh->text = std::move(str);
        // The lambdas hold a raw mesh pointer, so the tween is linked to the mesh's lifetime.
        hole::Tween::To(
            mesh->gameObject(), [mesh] { return mesh->color.a; }, [mesh](float a) { mesh->color.a = a; },
            0.0f, kSeconds)
            .SetLink(*mesh);
    }
    hole::SceneObject& self = gameObject();
    hole::Ref<hole::SceneObject> effect(&self);
    // Relative to the height at the call: from y 2 it rises to 5.
    hole::Tween::MoveY(self, transform().position().y + kRise, kSeconds)
        .SetSnapping(false)
        .OnComplete([effect] {
            if (effect) hole::Destroy(effect.get());
        });
}
