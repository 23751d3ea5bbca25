#include "paths/DrawMovePath.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "gameplay/Sprites.h"
#include "levels/LevelGenerator.h"
#include "paths/MovePathEditor.h"
#include "paths/TrailSamples.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

using hole::Vector3;

namespace {

constexpr float kMinDotSpacing = 0.8f;  // within one pass
constexpr float kNearDot = 0.7f;        // to any dot already laid in the level

}  // namespace

// The rule of one pass: its first sample gets a dot; a later one only when it lies more than 0.8
// from the pass's previous dot and no registered position is within 0.7.
class DrawMovePath::DotPass {
public:
    explicit DotPass(DrawMovePath& owner) : owner_(owner) {}
    void Offer(Vector3 q) {
        if (laid_ && !(Vector3::Distance(q, previous_) > kMinDotSpacing && !HasClosest(q))) return;
        owner_.LayDot(q);
        previous_ = q;
        laid_ = true;
    }

private:
    DrawMovePath& owner_;
    Vector3 previous_;
    bool laid_ = false;
};

bool DrawMovePath::HasClosest(Vector3 point) {
    for (const Vector3& p : Points) {
        if (Vector3::Distance(p, point) < kNearDot) return true;
    }
    return false;
}

Vector3 DrawMovePath::SetPosYToZero(Vector3 pos) {
    return trail::OnGround(pos);
}

void DrawMovePath::Start() {
    const MovePathEditor* path = GetComponent<MovePathEditor>();
    if (!path) return;
    const GameManager* manager = GameManager::Instance.get();
    const Player* player = manager ? manager->player.get() : nullptr;
    if (player && &player->gameObject() == &path->gameObject()) return;

    const float length = path->GetPathDistance();
    const Vector3 origin = path->transform().position();
    Register(origin);
    if (path->Positions.empty()) return;

    DotPass along(*this);
    trail::ForEachSample(*path, length, [&](int, Vector3 q) {
        along.Offer(q);
        return true;
    });

    if (!path->IsLooped) return;
    // The closing leg, from the path's start to its last point.
    DotPass closing(*this);
    const MovePathEditor::MovePoint& last = path->Positions.back();
    const float step = 2.0f / length;
    for (float t = 0.0f; t < 1.0f;) {
        closing.Offer(SetPosYToZero(last.GetNextPointWithLinear(origin, t)));
        const float next = t + step;
        if (!(next > t)) break;
        t = next;
    }
}

void DrawMovePath::Register(Vector3 position) {
    Points.push_back(position);
    registered_.push_back(position);
}

void DrawMovePath::RemoveDots() {
    for (const hole::Ref<hole::SceneObject>& dot : dots_) {
        if (dot && !dot->IsDestroyed()) hole::Destroy(dot.get());
    }
    dots_.clear();
    for (const Vector3& position : registered_) {
        // One entry each: an overlapping trail registered the same place itself.
        const auto entry = std::find(Points.begin(), Points.end(), position);
        if (entry != Points.end()) Points.erase(entry);
    }
    registered_.clear();
}

void DrawMovePath::LayDot(Vector3 position) {
    Register(position);
    const GameManager* manager = GameManager::Instance.get();
    const Sprites* sprites = manager ? manager->Sprites.get() : nullptr;
    if (!sprites || !sprites->RoundSprite.IsSet()) return;
    hole::SceneObject* dot = hole::Instantiate(sprites->RoundSprite);
    if (!dot) return;
    dots_.emplace_back(dot);
    dot->transform().SetPosition(position);
    if (auto* sprite = dot->GetComponentInChildren<hole::SpriteRenderer>(true))
        sprite->color = LevelGenerator::CurrentSheme.EnemyPathColor;
}
