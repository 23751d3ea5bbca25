#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "hole/DangerItem.h"
#include "paths/MovePathEditor.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Input.h"

namespace hole_app {
namespace {

constexpr float kHorizon = 1.2f;        // seconds played forward
constexpr float kStep = 0.02f;          // the physics step
constexpr float kDangerRadius = 0.45f;  // a danger block's half size and a little more
constexpr int kCurveSamples = 12;

hole::Vector2 TouchPoint() {
    // Lower middle of the screen: the input surface, clear of buttons at the edges.
    return {hole::Screen::width() * 0.5f, hole::Screen::height() * 0.3f};
}

// The hole's reach: half the visual's width, or a default when it has none.
float HoleRadius(const Player& player) {
    if (const hole::SceneObject* visual = player.holeVisual.get()) {
        return std::max(0.3f, visual->transform().lossyScale().x * 0.5f);
    }
    return std::max(0.3f, player.DefaultSize * 0.5f);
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

std::vector<hole::Vector3> Autopilot::PathAhead(const Player& player) const {
    std::vector<hole::Vector3> points{player.transform().position()};
    const MovePathEditor* path = player.MovePath.get();
    if (!path) return points;
    const int count = static_cast<int>(path->Positions.size());
    for (int i = std::max(0, player._currentIndex); i < count; ++i) {
        const MovePathEditor::MovePoint& point = path->Positions[static_cast<std::size_t>(i)];
        const hole::Vector3 start = i == player._currentIndex ? points.back() : path->SegmentStart(i);
        if (point.IsBezier) {
            for (int s = 1; s <= kCurveSamples; ++s) {
                points.push_back(
                    point.GetNextBezierPoint(path->SegmentStart(i), static_cast<float>(s) / kCurveSamples));
            }
        } else {
            (void)start;
            points.push_back(point.EndPoint);
        }
    }
    return points;
}

std::vector<Autopilot::Danger> Autopilot::TrackDangers() {
    std::vector<Danger> dangers;
    std::unordered_map<const hole::SceneObject*, hole::Vector3> seen;
    const float dt = std::max(hole::Time::deltaTime(), 1e-4f);
    for (DangerItem* item : hole::Engine::Get().FindObjectsOfType<DangerItem>()) {
        const hole::SceneObject* object = &item->gameObject();
        const hole::Vector3 position = object->transform().position();
        hole::Vector3 velocity;
        if (auto it = lastPositions_.find(object); it != lastPositions_.end())
            velocity = (position - it->second) / dt;
        seen[object] = position;
        dangers.push_back({position, velocity});
    }
    lastPositions_ = std::move(seen);
    return dangers;
}

float Autopilot::Clearance(const Player& player, bool hold, const std::vector<hole::Vector3>& path,
                           const std::vector<Danger>& dangers) const {
    const float reach = HoleRadius(player) + kDangerRadius;
    float lerp = player.HoldLerp();
    std::size_t segment = 0;
    hole::Vector3 at = path.front();
    float best = std::numeric_limits<float>::max();
    for (float t = 0.0f; t <= kHorizon; t += kStep) {
        for (const Danger& danger : dangers) {
            const hole::Vector3 where = danger.position + danger.velocity * t;
            const float dx = where.x - at.x;
            const float dz = where.z - at.z;
            // Closer dangers weigh more: what is a second away can still be dodged later.
            const float gap = std::sqrt(dx * dx + dz * dz) - reach;
            best = std::min(best, gap + t * 0.5f);
        }
        const float in = player.TransitionInTime > 0.0f ? kStep / player.TransitionInTime : 1.0f;
        const float out = player.TransitionOutTime > 0.0f ? kStep / player.TransitionOutTime : 1.0f;
        lerp = std::clamp(hold ? lerp + in : lerp - out, 0.0f, 1.0f);
        float travel = (player.DefaultSpeed + (player.BoostSpeed - player.DefaultSpeed) * lerp) * kStep;
        while (travel > 0.0f && segment + 1 < path.size()) {
            const hole::Vector3 next = path[segment + 1];
            const float left = hole::Vector3::Distance(at, next);
            if (left > travel) {
                at = hole::Vector3::MoveTowards(at, next, travel);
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
    const std::vector<Danger> dangers = TrackDangers();
    if (mode_ == AutoplayMode::Hold || framesInLevel_ < 3) {
        if (framesInLevel_ >= 2) Press();
        return;
    }
    if (!manager->IsGameStarted()) {
        Press();
        return;
    }
    const std::vector<hole::Vector3> path = PathAhead(*player);
    const float holdGap = Clearance(*player, true, path, dangers);
    if (holdGap > 0.0f) {
        Press();
        return;
    }
    const float releaseGap = Clearance(*player, false, path, dangers);
    if (releaseGap > holdGap) {
        Release();
    } else {
        Press();
    }
}

}  // namespace hole_app
