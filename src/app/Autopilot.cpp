#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "app/MoverForecast.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "hole/DangerItem.h"
#include "hole/HandleHoleTrigger.h"
#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/MovingItem.h"
#include "paths/MovingRound.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Screen.h"
#include "platform/ui/Input.h"

namespace hole_app {
namespace {

constexpr int kSteps = 100;       // physics steps played forward (2 s at 50 a second)
constexpr int kPlanStride = 5;    // plans switch every 0.1 s
constexpr float kMargin = 0.15f;  // the gap a plan must keep to count as clear
// The hole template's catch volumes when the hole carries none the pilot can read.
constexpr float kDefaultEnemyReach = 0.35f;
constexpr float kDefaultCatchReach = 0.875f;
// The collision margin of convex volumes: the hole's catch volumes and mesh-shaped dangers touch
// a little before their shapes do.
constexpr float kVolumeMargin = 0.08f;

using hole::Vector3;

// The physics step the movers take, as the engine runs it.
float PhysicsStep() {
    return hole::Time::fixedDeltaTime();
}

hole::Vector2 TouchPoint() {
    // Lower middle of the screen: the input surface, clear of buttons at the edges.
    return {hole::Screen::width() * 0.5f, hole::Screen::height() * 0.3f};
}

// Half the object's width: spheres and cubes of the levels are unit meshes scaled.
float HalfWidth(const hole::SceneObject& object) {
    const Vector3 scale = object.transform().lossyScale();
    return 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.z));
}

// How far from its centre the object reaches on the ground: a box turned on the way reaches with
// its corners.
float Extent(const hole::SceneObject& object) {
    const bool box = object.GetComponent<hole::BoxCollider>() != nullptr;
    return HalfWidth(object) * (box ? 1.42f : 1.0f);
}

// The radii of the hole's catch volumes (cylinders of unit diameter, scaled): the one that takes
// danger objects and the widest one.
void CatchReaches(const Player& player, float& enemy, float& any) {
    enemy = 0.0f;
    any = 0.0f;
    for (HandleHoleTrigger* volume : player.gameObject().GetComponentsInChildren<HandleHoleTrigger>()) {
        const float radius = HalfWidth(volume->gameObject());
        any = std::max(any, radius);
        if (volume->ForEnemy) enemy = std::max(enemy, radius);
    }
    if (enemy <= 0.0f) enemy = kDefaultEnemyReach;
    if (any <= 0.0f) any = kDefaultCatchReach;
}

}  // namespace

void Autopilot::PlanTally::Add(int clearPlans, int weighedPlans) {
    if (clearPlans >= weighedPlans) return;
    ++contestedFrames;
    weighed += weighedPlans;
    clear += clearPlans;
}

double Autopilot::PlanTally::Forgiveness() const {
    return weighed > 0 ? static_cast<double>(clear) / static_cast<double>(weighed) : 1.0;
}

void Autopilot::Press() {
    if (holding_) return;
    hole::Input::InjectPointerDown(TouchPoint());
    holding_ = true;
}

void Autopilot::Release() {
    if (!holding_) return;
    hole::Input::InjectPointerUp(TouchPoint());
    holding_ = false;
}

std::vector<Autopilot::Mover> Autopilot::Forecast(const Player& player) {
    hole::Engine& engine = hole::Engine::Get();
    float enemyReach = 0.0f;
    float anyReach = 0.0f;
    CatchReaches(player, enemyReach, anyReach);

    std::vector<Mover> movers;
    std::unordered_map<const MovingItem*, int> itemIndex;
    std::unordered_map<const hole::SceneObject*, Vector3> seen;
    const float dt = std::max(hole::Time::deltaTime(), 1e-4f);
    const float step = PhysicsStep();
    auto reachOf = [&](const DangerItem& item) {
        return item.HideItem ? std::max(anyReach, enemyReach) : enemyReach;
    };
    auto add = [&](hole::SceneObject& object, bool danger, float reach) -> Mover& {
        Mover& mover = movers.emplace_back();
        mover.danger = danger;
        mover.reach = reach + Extent(object) + kVolumeMargin;
        const Vector3 position = object.transform().position();
        seen[&object] = position;
        if (auto* round = object.GetComponent<MovingRound>()) {
            mover.track = ForecastRound(*round, kSteps, step);
            itemIndex[round] = static_cast<int>(movers.size()) - 1;
        } else if (auto* item = object.GetComponent<MovingItem>()) {
            mover.track = ForecastItem(*item, kSteps, step);
            itemIndex[item] = static_cast<int>(movers.size()) - 1;
        } else if (auto* follower = object.GetComponent<MoveByPath>()) {
            mover.track = ForecastFollower(*follower, kSteps, step);
        } else {
            // Anything else goes on as it went since the last frame.
            Vector3 velocity;
            if (auto it = lastPositions_.find(&object); it != lastPositions_.end())
                velocity = (position - it->second) / dt;
            for (int k = 0; k < kSteps; ++k)
                mover.track.push_back(position + velocity * (static_cast<float>(k) * step));
        }
        return mover;
    };
    // Trains keep a rhythm a player learns: cars leave a spacing apart, and the next train leaves
    // when the spawner's interval is over.
    std::unordered_set<const MoveByPath*> cars;
    for (EnemyTrain* train : engine.FindObjectsOfType<EnemyTrain>()) {
        const MoveByPath* model = train->SphereObject.get();
        for (CarForecast& car : ForecastTrain(*train, kSteps, step)) {
            const MoveByPath* follower = car.car ? car.car : model;
            if (!follower) continue;
            if (car.car) cars.insert(car.car);
            const DangerItem* danger = follower->GetComponent<DangerItem>();
            Mover& mover = movers.emplace_back();
            mover.danger = true;
            mover.reach =
                (danger ? reachOf(*danger) : enemyReach) + Extent(follower->gameObject()) + kVolumeMargin;
            mover.track = std::move(car.track);
        }
    }
    for (DangerItem* item : engine.FindObjectsOfType<DangerItem>()) {
        auto* follower = item->GetComponent<MoveByPath>();
        // A car of a train is forecast with its train; one that is stopped sinks into the hole.
        if (follower && (cars.count(follower) || follower->IsStopped)) continue;
        add(item->gameObject(), true, reachOf(*item));
    }

    // Keys: harmless moving items that others depend on.
    const std::vector<MovingItem*> items = engine.FindObjectsOfType<MovingItem>();
    for (MovingItem* item : items) {
        for (const hole::Ref<MovingItem>& key : item->dependsOn) {
            MovingItem* holder = key.get();
            if (!holder || itemIndex.count(holder)) continue;
            if (holder->gameObject().tag() != "Holable") continue;
            add(holder->gameObject(), false, anyReach);
            itemIndex[holder] = static_cast<int>(movers.size()) - 1;
        }
    }
    for (MovingItem* item : items) {
        auto self = itemIndex.find(item);
        if (self == itemIndex.end() || !item->isStoppable) continue;
        for (const hole::Ref<MovingItem>& key : item->dependsOn) {
            if (auto holder = itemIndex.find(key.get()); holder != itemIndex.end())
                movers[static_cast<std::size_t>(holder->second)].dependants.push_back(self->second);
        }
    }
    lastPositions_ = std::move(seen);
    return movers;
}

float Autopilot::Clearance(const Player& player, Plan plan, const std::vector<Mover>& movers) const {
    const Track hole = ForecastHole(player, plan.holdFirst, plan.first, kSteps, PhysicsStep());
    float best = std::numeric_limits<float>::max();
    // The step at which each mover stops where it is (a key taken ahead of it); kSteps: never.
    std::vector<int> stopAt(movers.size(), kSteps);
    auto stopWithDependants = [&](int index, int step) {
        std::vector<int> pending{index};
        while (!pending.empty()) {
            const int current = pending.back();
            pending.pop_back();
            for (int dependant : movers[static_cast<std::size_t>(current)].dependants) {
                if (stopAt[static_cast<std::size_t>(dependant)] <= step) continue;
                stopAt[static_cast<std::size_t>(dependant)] = step;
                pending.push_back(dependant);
            }
        }
    };
    for (int step = 0; step < kSteps; ++step) {
        const Vector3 at = hole[static_cast<std::size_t>(step)];
        for (std::size_t m = 0; m < movers.size(); ++m) {
            const Mover& mover = movers[m];
            const Vector3 where = mover.track[static_cast<std::size_t>(std::min(step, stopAt[m]))];
            const float dx = where.x - at.x;
            const float dz = where.z - at.z;
            const float gap = std::sqrt(dx * dx + dz * dz) - mover.reach;
            if (mover.danger) {
                best = std::min(best, gap);
            } else if (gap < 0.0f && stopAt[m] == kSteps) {
                stopAt[m] = step;  // the key is taken here
                stopWithDependants(static_cast<int>(m), step);
            }
        }
    }
    return best;
}

void Autopilot::BeforeFrame(hole::Engine& /*engine*/) {
    GameManager* manager = GameManager::Instance.get();
    Player* player = manager ? manager->player.get() : nullptr;
    if (!manager || !player) {
        Release();
        return;
    }
    if (level_.get() != manager) {
        // A new level: let go first, so that the next press starts it.
        level_ = GameManager::Instance;
        framesInLevel_ = 0;
        tally_ = {};
        lastPositions_.clear();
        Release();
        return;
    }
    ++framesInLevel_;
    if (player->state == Player::State::Failed || player->state == Player::State::Win) {
        Release();
        return;
    }
    if (mode_ == AutoplayMode::Hold || framesInLevel_ < 3 ||
        (manager->IsGameStarted() && player->PathProgress() >= holdFrom_)) {
        if (framesInLevel_ >= 2) Press();
        return;
    }
    const std::vector<Mover> movers = Forecast(*player);
    if (!manager->IsGameStarted()) {
        Press();
        return;
    }
    // Plans that hold now, most holding first, then plans that let go now, least letting go first.
    std::vector<Plan> plans{{true, kSteps}};
    for (int first = kSteps - kPlanStride; first >= kPlanStride; first -= kPlanStride)
        plans.push_back({true, first});
    for (int first = kPlanStride; first <= kSteps; first += kPlanStride) plans.push_back({false, first});
    // The first clear plan is followed; measuring, the rest are weighed too, only to be counted.
    const Plan* chosen = nullptr;
    Plan widest = plans.front();
    float widestGap = std::numeric_limits<float>::lowest();
    int clearPlans = 0;
    for (const Plan& plan : plans) {
        const float gap = Clearance(*player, plan, movers);
        if (gap > kMargin) {
            ++clearPlans;
            if (!chosen) chosen = &plan;
            if (!measure_) break;
        } else if (gap > widestGap) {
            widestGap = gap;
            widest = plan;
        }
    }
    if (measure_) tally_.Add(clearPlans, static_cast<int>(plans.size()));
    const Plan& play = chosen ? *chosen : widest;
    play.holdFirst ? Press() : Release();
}

}  // namespace hole_app
