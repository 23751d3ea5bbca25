/*
 * Places a row of pick-ups in one pass when the component starts, taking the direction from the
 * game manager's player and stepping a running position along it. A scene without that player gets
 * an error on the log and no row.
 */
#include "hole/Spawner.h"

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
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
    const GameManager* manager = GameManager::Instance.get();
    const Player* hole = manager ? manager->player.get() : nullptr;
    if (!hole) {
        hole::Log::Error("Spawner on '" + gameObject().name() +
                         "': the scene has no game manager with a hole, so there is no direction to lay "
                         "the pick-ups along; nothing spawned");
        return;
    }
    const hole::Vector3 dir = hole->moveDirection.Normalized();
    // Zero or a negative count lays nothing and logs nothing.
    if (CollectableNumber <= 0) return;
    hole::Vector3 pos = hole::Vector3::Zero();
    for (std::int32_t i = 0; i < CollectableNumber; ++i) {
        const hole::TemplateRef* source = &CollectableTemplate;
        // The index test comes first, so the first place makes no random draw: a row of 5 uses 4
        // draws.
        if (i > 0 && hole::Random::Value() < BigProbability) source = &CollectableBigTemplate;
        // Steps before placing: with Interval 2 the pick-ups stand 2, 4 and 6 units out, none at
        // the origin.
        pos += dir * Interval;
        hole::Instantiate(*source, pos, hole::Quaternion::Identity(), &transform());
    }
}
