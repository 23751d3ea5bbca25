#include "paths/DrawPlayerMovePath.h"

#include "gameplay/Player.h"
#include "paths/MovePathEditor.h"
#include "paths/TrailSamples.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

using hole::Vector3;

namespace {

constexpr float kMinArrowSpacing = 1.5f;  // consecutive arrows stand further apart than this
constexpr float kFadeDistance = 10.0f;    // arrows show over this many units ahead of the hole

// Lays an arrow flat on the ground, keeping its yaw: Euler (90, yaw, roll + 90).
void LayFlat(hole::Transform& arrow) {
    const Vector3 euler = arrow.eulerAngles();
    arrow.SetEulerAngles(Vector3(90.0f, euler.y, euler.z + 90.0f));
}

// Turns the arrow to face `target` and lays it flat. A target at the arrow's own position gives no
// direction: the arrow is left as it is rather than laid flat a second time.
void PointAt(hole::SceneObject& arrow, Vector3 target) {
    hole::Transform& t = arrow.transform();
    if ((target - t.position()).Normalized() == Vector3::Zero()) return;
    t.LookAt(target);
    LayFlat(t);
}

void Tint(hole::SceneObject& arrow, hole::Color color) {
    if (auto* sprite = arrow.GetComponentInChildren<hole::SpriteRenderer>(true)) sprite->color = color;
}

}  // namespace

Vector3 DrawPlayerMovePath::SetPosYToZero(Vector3 pos) {
    return trail::OnGround(pos);
}

void DrawPlayerMovePath::OnStart() {
    _allSprites = {};
    _player = GetComponent<Player>();
    started_ = true;
    Player* player = _player.get();
    MovePathEditor* path = player ? player->MovePath.get() : nullptr;
    if (!path) return;
    const float length = path->GetPathDistance();
    const int count = static_cast<int>(path->Positions.size());
    if (!(length > 0.0f) || count == 0 || !ArrowSprite.IsSet()) return;

    hole::SceneObject* last = nullptr;
    trail::ForEachSample(*path, length, [&](int i, Vector3 q) {
        if (last && Vector3::Distance(last->transform().position(), q) <= kMinArrowSpacing) return true;
        hole::SceneObject* arrow = hole::Instantiate(ArrowSprite);
        if (!arrow) return false;
        arrow->transform().SetPosition(q);
        if (last) PointAt(*last, q);
        LayFlat(arrow->transform());
        Tint(*arrow, hole::Color::White());
        _allSprites.emplace_back(arrow, path->GetDistanceFromPoint(i, q));
        last = arrow;
        return true;
    });
    // The last arrow points at the path's end; one standing on the end already keeps its rotation.
    if (last) PointAt(*last, SetPosYToZero(path->Positions.back().EndPoint));
}

hole::Color DrawPlayerMovePath::ArrowColor(float f, float g, float startF) {
    if (f < g || f > g + kFadeDistance) return hole::Color::Clear();
    return hole::Color(1.0f, 1.0f, 1.0f, startF - (f - g) / kFadeDistance);
}

void DrawPlayerMovePath::Update() {
    if (!started_ || _allSprites.empty()) return;
    Player* player = _player.get();
    MovePathEditor* path = player ? player->MovePath.get() : nullptr;
    if (!path || path->Positions.empty()) return;
    const float length = path->GetPathDistance();
    if (!(length > 0.0f)) return;
    const float d = path->GetDistanceFromPoint(player->_currentIndex, player->transform().position());
    const float g = d / length * _allSprites.back().f;
    for (const PathArrow& arrow : _allSprites) {
        hole::SceneObject* sprite = arrow.Sprite.get();
        if (!sprite) continue;
        Tint(*sprite, ArrowColor(arrow.f, g, startF));
    }
}

void DrawPlayerMovePath::Reflect(hole::TypeBuilder<DrawPlayerMovePath>& t) {
    t.Field("ArrowSprite", &DrawPlayerMovePath::ArrowSprite).Field("startF", &DrawPlayerMovePath::startF);
}
