#pragma once
// Spawner: lays a row of pick-ups when it first becomes active. The row runs along the hole's
// moveDirection from the world origin (not from the spawner): the k-th pick-up, k from 1, stands at
// k × Interval × direction, unrotated, as a child of the spawner.

#include <cstdint>

#include "platform/assets/Template.h"
#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class Spawner : public hole::Component {
public:
    // The ordinary pick-up (always the first of the row) and the big one.
    hole::TemplateRef CollectableTemplate;
    hole::TemplateRef CollectableBigTemplate;
    // Spacing of the row, world units.
    float Interval = 1.0f;
    std::int32_t CollectableNumber = 0;
    // Chance of a big pick-up at every place but the first (a draw in [0, 1] strictly below it).
    float BigProbability = 0.0f;
    // Stored only; nothing reads it.
    float EnemyProbability = 0.0f;

    static void Reflect(hole::TypeBuilder<Spawner>& t);

    // Lays the row (needs GameManager.Instance and its player).
    void Start() override;
};
