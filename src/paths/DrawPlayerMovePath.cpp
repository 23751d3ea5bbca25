#include "paths/DrawPlayerMovePath.h"

#include "gameplay/Player.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

using hole::Vector3;

namespace {

constexpr float kGroundHeight = 0.01f;

// Lays an arrow flat on the ground, keeping its yaw: Euler (90, yaw, roll + 90).
void LayFlat(hole::Transform& arrow) {
    const Vector3 euler = arrow.eulerAngles();
    arrow.SetEulerAngles(Vector3(90.0f, euler.y, euler.z + 90.0f));
}

void Tint(hole::SceneObject& arrow, hole::Color color) {
    if (auto* sprite = arrow.GetComponentInChildren<hole::SpriteRenderer>(true)) sprite->color = color;
}

}  // namespace

Vector3 DrawPlayerMovePath::SetPosYToZero(Vector3 pos) {
    pos.y = kGroundHeight;
    return pos;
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

    const Vector3 origin = path->transform().position();
    const float step = 1.0f / length;
    hole::SceneObject* last = nullptr;
    for (float s = 0.0f; s < static_cast<float>(count); s += step) {
        const int i = static_cast<int>(s);
        const Vector3 prev = i == 0 ? origin : path->Positions[static_cast<std::size_t>(i - 1)].EndPoint;
        const Vector3 q = SetPosYToZero(path->Positions[static_cast<std::size_t>(i)].GetNextPointWithLinear(
            prev, s - static_cast<float>(i)));
        if (last && Vector3::Distance(last->transform().position(), q) <= 1.5f) continue;
        hole::SceneObject* arrow = hole::Instantiate(ArrowSprite);
        if (!arrow) return;
        arrow->transform().SetPosition(q);
        if (last) {
            last->transform().LookAt(q);
            LayFlat(last->transform());
        }
        LayFlat(arrow->transform());
        Tint(*arrow, hole::Color::White());
        _allSprites.emplace_back(arrow, path->GetDistanceFromPoint(i, q));
        last = arrow;
    }
    if (last) {
        last->transform().LookAt(SetPosYToZero(path->Positions.back().EndPoint));
        LayFlat(last->transform());
    }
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
        hole::Color color = hole::Color::White();
        if (arrow.f > g + 10.0f)
            color = hole::Color::Clear();
        else
            color = hole::Color(1.0f, 1.0f, 1.0f, startF - (arrow.f - g) / 10.0f);
        if (arrow.f < g) color = hole::Color::Clear();
        Tint(*sprite, color);
    }
}

void DrawPlayerMovePath::Reflect(hole::TypeBuilder<DrawPlayerMovePath>& t) {
    t.Field("ArrowSprite", &DrawPlayerMovePath::ArrowSprite).Field("startF", &DrawPlayerMovePath::startF);
}
