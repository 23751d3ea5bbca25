#include "hole/Spawner.h"

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Random.h"

void Spawner::Reflect(hole::TypeBuilder<Spawner>& t) {
    t.Field("CollectableTemplate", &Spawner::CollectableTemplate)
        .Field("CollectableBigTemplate", &Spawner::CollectableBigTemplate)
        .Field("Interval", &Spawner::Interval)
        .Field("CollectableNumber", &Spawner::CollectableNumber)
        .Field("BigProbability", &Spawner::BigProbability)
        .Field("EnemyProbability", &Spawner::EnemyProbability);
}

void Spawner::Start() {
    const hole::Vector3 dir = GameManager::Instance->player->moveDirection.Normalized();
    if (CollectableNumber <= 0) return;
    hole::Vector3 pos = hole::Vector3::Zero();
    for (std::int32_t i = 0; i < CollectableNumber; ++i) {
        const hole::TemplateRef* source = &CollectableTemplate;
        if (i > 0 && hole::Random::Value() < BigProbability) source = &CollectableBigTemplate;
        pos += dir * Interval;
        hole::Instantiate(*source, pos, hole::Quaternion::Identity(), &transform());
    }
}
