#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "hole/DangerItem.h"
#include "hole/HandleHoleTrigger.h"
#include "paths/EnemyTrain.h"
#include "paths/MoveByPath.h"
#include "paths/MovePathEditor.h"
#include "paths/MovingItem.h"
#include "paths/MovingRound.h"
#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Screen.h"
#include "platform/ui/Input.h"

namespace hole_app {
namespace {

constexpr float kStep = 0.02f;    // the physics step
constexpr int kSteps = 100;       // 2 s played forward
constexpr int kPlanStride = 5;    // plans switch every 0.1 s
constexpr float kMargin = 0.15f;  // the gap a plan must keep to count as clear
constexpr int kCurveSamples = 12;
// The hole template's catch volumes when the hole carries none the pilot can read.
constexpr float kDefaultEnemyReach = 0.35f;
constexpr float kDefaultCatchReach = 0.875f;
// The collision margin of convex volumes: the hole's catch volumes and mesh-shaped dangers touch
// a little before their shapes do.
constexpr float kVolumeMargin = 0.08f;

using hole::Vector3;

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

// A moving block's next steps, as its own physics step moves it: back and forth along its points.
void ForecastItem(const MovingItem& item, std::vector<Vector3>& track) {
    Vector3 position = item.transform().position();
    const int count = static_cast<int>(item.MovePath.size());
    int index = std::clamp(item.CurrentMoveIndex, 0, std::max(0, count - 1));
    bool side = item.Side;
    const float reach = item.Speed * kStep;
    for (int step = 0; step < kSteps; ++step) {
        track.push_back(position);
        if (item.isStopped || item.TotalStatic || count == 0) continue;
        const Vector3 target = item.MovePath[static_cast<std::size_t>(index)];
        const Vector3 offset = target - position;
        const float dist = offset.Magnitude();
        if (dist < reach || (item.DontUpdateSpeed && dist < 0.15f)) {
            position = target;
            index += side ? 1 : -1;
            if (index < 0) {
                index = 0;
                side = true;
            }
            if (index >= count) {
                side = false;
                index = count - 1;
            }
            continue;
        }
        position = position + offset.Normalized() * reach;
    }
}

// An orbiter's next steps: a fixed angle per step about its pivot.
void ForecastRound(const MovingRound& round, std::vector<Vector3>& track) {
    Vector3 position = round.transform().position();
    const hole::Quaternion turn = hole::Quaternion::AngleAxis(round.Speed, Vector3(0.0f, -1.0f, 0.0f));
    for (int step = 0; step < kSteps; ++step) {
        track.push_back(position);
        if (!round.isStopped) position = round.Pivvot + turn * (position - round.Pivvot);
    }
}

// A follower's (or train car's) next steps along its path, turning back or looping as it does.
void ForecastFollower(const MoveByPath& follower, std::vector<Vector3>& track) {
    Vector3 position = follower.transform().position();
    const MovePathEditor* path = follower.Path();
    const int count = path ? static_cast<int>(path->Positions.size()) : 0;
    int index = std::clamp(follower._currentIndex, 0, std::max(0, count - 1));
    bool side = follower.Side;
    const float reach = follower.Speed * kStep;
    for (int step = 0; step < kSteps; ++step) {
        track.push_back(position);
        if (follower.IsStopped || count == 0) continue;
        const Vector3 prev = index - 1 < 0 ? path->GetStartPosition()
                                           : path->Positions[static_cast<std::size_t>(index - 1)].EndPoint;
        const MovePathEditor::MovePoint& point = path->Positions[static_cast<std::size_t>(index)];
        const Vector3 next = point.GetNextPoint(position, prev, side);
        const Vector3 target = side ? point.EndPoint : prev;
        if (Vector3::Distance(position, target) < reach) {
            position = next;
            index += side ? 1 : -1;
            if (index < 0) {
                index = 0;
                side = true;
            }
            if (index >= count) {
                side = false;
                index = path->IsLooped ? 0 : count - 1;
            }
            continue;
        }
        position = position + (next - position).Normalized() * reach;
    }
}

}  // namespace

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

std::vector<Vector3> Autopilot::PathAhead(const Player& player) const {
    std::vector<Vector3> points{player.transform().position()};
    const MovePathEditor* path = player.MovePath.get();
    if (!path) return points;
    const int count = static_cast<int>(path->Positions.size());
    for (int i = std::max(0, player._currentIndex); i < count; ++i) {
        const MovePathEditor::MovePoint& point = path->Positions[static_cast<std::size_t>(i)];
        if (point.IsBezier) {
            for (int s = 1; s <= kCurveSamples; ++s) {
                points.push_back(
                    point.GetNextBezierPoint(path->SegmentStart(i), static_cast<float>(s) / kCurveSamples));
            }
        } else {
            points.push_back(point.EndPoint);
        }
    }
    return points;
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
    auto add = [&](hole::SceneObject& object, bool danger, float reach) -> Mover& {
        Mover& mover = movers.emplace_back();
        mover.danger = danger;
        mover.reach = reach + Extent(object) + kVolumeMargin;
        mover.track.reserve(kSteps);
        const Vector3 position = object.transform().position();
        seen[&object] = position;
        if (auto* round = object.GetComponent<MovingRound>()) {
            ForecastRound(*round, mover.track);
            itemIndex[round] = static_cast<int>(movers.size()) - 1;
        } else if (auto* item = object.GetComponent<MovingItem>()) {
            ForecastItem(*item, mover.track);
            itemIndex[item] = static_cast<int>(movers.size()) - 1;
        } else if (auto* follower = object.GetComponent<MoveByPath>()) {
            ForecastFollower(*follower, mover.track);
        } else {
            // Anything else goes on as it went since the last frame.
            Vector3 velocity;
            if (auto it = lastPositions_.find(&object); it != lastPositions_.end())
                velocity = (position - it->second) / dt;
            for (int step = 0; step < kSteps; ++step)
                mover.track.push_back(position + velocity * (static_cast<float>(step) * kStep));
        }
        return mover;
    };
    for (DangerItem* item : engine.FindObjectsOfType<DangerItem>()) {
        // A car waiting at its spawner is hidden and still: the trains' rhythm forecasts it below.
        if (auto* car = item->GetComponent<MoveByPath>(); car && car->IsStopped) continue;
        add(item->gameObject(), true, item->HideItem ? std::max(anyReach, enemyReach) : enemyReach);
    }
    // Trains keep a rhythm a player learns: the next one leaves when the spawner's interval is over.
    for (EnemyTrain* train : engine.FindObjectsOfType<EnemyTrain>()) {
        const MovePathEditor* trackPath = train->MovePath.get();
        const MoveByPath* car = train->SphereObject.get();
        if (!train->IsPlaying || !trackPath || trackPath->Positions.empty() || !car || train->Speed <= 0.0f)
            continue;
        std::vector<Vector3> legs{trackPath->GetStartPosition()};
        for (const MovePathEditor::MovePoint& point : trackPath->Positions) legs.push_back(point.EndPoint);
        if (trackPath->IsLooped) legs.push_back(legs.front());
        const float spacing = (1.0f / 0.7f) / train->Speed;
        auto addCar = [&](float start) {
            Mover& mover = movers.emplace_back();
            mover.danger = true;
            mover.reach = enemyReach + HalfWidth(car->gameObject()) + kVolumeMargin;
            std::size_t leg = 0;
            float along = 0.0f;
            for (int step = 0; step < kSteps; ++step) {
                const float t = static_cast<float>(step) * kStep - start;
                // Before it leaves (and after its track ends) the car is far away.
                Vector3 where(1e6f, 0.0f, 1e6f);
                if (t >= 0.0f) {
                    float travel = t * train->Speed - along;
                    while (leg + 1 < legs.size() && travel > Vector3::Distance(legs[leg], legs[leg + 1])) {
                        const float length = Vector3::Distance(legs[leg], legs[leg + 1]);
                        travel -= length;
                        along += length;
                        ++leg;
                    }
                    if (leg + 1 < legs.size()) where = Vector3::MoveTowards(legs[leg], legs[leg + 1], travel);
                }
                mover.track.push_back(where);
            }
        };
        // Cars of the train now leaving wait at the spawner, hidden, until the car ahead is a
        // spacing away from it: they leave one spacing apart after the last car that left.
        const Vector3 spawnerAt = train->transform().position();
        float lastOut = std::numeric_limits<float>::max();
        int waiting = 0;
        for (const hole::Transform* child : train->transform().children()) {
            const hole::SceneObject& object = child->gameObject();
            const MoveByPath* follower = object.GetComponent<MoveByPath>();
            if (!object.activeInHierarchy() || !follower || !object.GetComponent<DangerItem>()) continue;
            if (follower->IsStopped && follower->NeedCallback) {
                ++waiting;
            } else if (!follower->IsStopped) {
                lastOut = std::min(lastOut, Vector3::Distance(object.transform().position(), spawnerAt));
            }
        }
        if (waiting > 0) {
            // With no car out (the one ahead was taken) the first waiting car leaves at once.
            const float ahead = lastOut == std::numeric_limits<float>::max() ? 1.0f / 0.7f : lastOut;
            for (int c = 0; c < waiting; ++c) {
                const float start = std::max(0.0f, (static_cast<float>(c + 1) / 0.7f - ahead) / train->Speed);
                if (start > static_cast<float>(kSteps) * kStep) break;
                addCar(start);
            }
        }
        // The next train leaves when the spawner's interval is over.
        const float leave = std::max(0.0f, train->TrainTrashHold - train->_trainMaxTimer);
        for (int c = 0; c < train->TrainSize; ++c) {
            const float start = leave + static_cast<float>(c) * spacing;
            if (start > static_cast<float>(kSteps) * kStep) break;
            addCar(start);
        }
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

float Autopilot::Clearance(const Player& player, Plan plan, const std::vector<Vector3>& path,
                           const std::vector<Mover>& movers) const {
    float lerp = player.HoldLerp();
    std::size_t segment = 0;
    Vector3 at = path.front();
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
    const float in = player.TransitionInTime > 0.0f ? kStep / player.TransitionInTime : 1.0f;
    const float out = player.TransitionOutTime > 0.0f ? kStep / player.TransitionOutTime : 1.0f;
    for (int step = 0; step < kSteps; ++step) {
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
        const bool hold = step < plan.first ? plan.holdFirst : !plan.holdFirst;
        lerp = std::clamp(hold ? lerp + in : lerp - out, 0.0f, 1.0f);
        float travel = (player.DefaultSpeed + (player.BoostSpeed - player.DefaultSpeed) * lerp) * kStep;
        while (travel > 0.0f && segment + 1 < path.size()) {
            const Vector3 next = path[segment + 1];
            const float left = Vector3::Distance(at, next);
            if (left > travel) {
                at = Vector3::MoveTowards(at, next, travel);
                travel = 0.0f;
            } else {
                at = next;
                travel -= left;
                ++segment;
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
        lastPositions_.clear();
        Release();
        return;
    }
    ++framesInLevel_;
    if (player->state == Player::State::Failed || player->state == Player::State::Win) {
        Release();
        return;
    }
    if (mode_ == AutoplayMode::Hold || framesInLevel_ < 3) {
        if (framesInLevel_ >= 2) Press();
        return;
    }
    const std::vector<Mover> movers = Forecast(*player);
    if (!manager->IsGameStarted()) {
        Press();
        return;
    }
    const std::vector<Vector3> path = PathAhead(*player);
    // Plans that hold now, most holding first, then plans that let go now, least letting go first.
    std::vector<Plan> plans{{true, kSteps}};
    for (int first = kSteps - kPlanStride; first >= kPlanStride; first -= kPlanStride)
        plans.push_back({true, first});
    for (int first = kPlanStride; first <= kSteps; first += kPlanStride) plans.push_back({false, first});
    Plan widest = plans.front();
    float widestGap = std::numeric_limits<float>::lowest();
    for (const Plan& plan : plans) {
        const float gap = Clearance(*player, plan, path, movers);
        if (gap > kMargin) {
            plan.holdFirst ? Press() : Release();
            return;
        }
        if (gap > widestGap) {
            widestGap = gap;
            widest = plan;
        }
    }
    widest.holdFirst ? Press() : Release();
}

}  // namespace hole_app
