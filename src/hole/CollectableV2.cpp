/*
 * Moves a block either along a straight tween to a given point or into the hole by a drift written
 * in Update. ForceToHole switches to the second: it kills the object's tweens, makes the body
 * kinematic and sets the flag and player that Update reads. From then on Update writes the
 * position while a chain of scale tweens counts down to the destruction. The rest saves and
 * restores the world position as JSON.
 */
#include "hole/CollectableV2.h"

#include <cmath>

#include "gameplay/Player.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

void CollectableV2::Reflect(hole::TypeBuilder<CollectableV2>& t) {
    t.Field("Type", &CollectableV2::Type);
}

void CollectableV2::Start() {
    _rigidbody = GetComponent<hole::Rigidbody>();
}

void CollectableV2::Update() {
    Tween = _moveTween.IsActive();
    if (!_followPlayer) return;
    Player* player = _player.get();
    if (!player) return;
    const hole::Vector3 h = player->transform().position();
    const hole::Vector3 p = transform().position();
    // Height is left out of the pull, so sinking comes from kSinkSpeed alone. With the hole 2
    // units away and a 0.02 s frame, the block moves 0.24 towards it and 0.2 down.
    const hole::Vector3 pull{h.x - p.x, 0.0f, h.z - p.z};
    transform().SetPosition(p + (pull * kFollowRate + hole::Vector3{0.0f, -kSinkSpeed, 0.0f}) *
                                    hole::Time::deltaTime());
}

void CollectableV2::ForceToHole(Player& player) {
    hole::SceneObject& self = gameObject();
    // Has to precede the scale tween below, or it would stop that one as well. A MoveTo killed
    // here does not complete, so its callback does not destroy the block early.
    hole::Tween::Kill(self, false);
    // The cached reference is empty until Start has run, so a block forced before that looks its
    // body up here.
    if (hole::Rigidbody* body = _rigidbody ? _rigidbody.get() : GetComponent<hole::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetCollisionDetectionMode(hole::CollisionDetectionMode::ContinuousSpeculative);
        body->SetIsKinematic(true);
    }
    _followPlayer = true;
    _player = &player;
    hole::Ref<hole::SceneObject> block(&self);
    // Scaling to the current scale changes nothing visible: the tween serves as the hold timer,
    // which the Kill above can cancel on a second call.
    hole::Tween::Scale(self, transform().localScale(), kHoldSeconds).OnComplete([block] {
        if (!block) return;
        hole::Tween::Scale(*block, 0.0f, kShrinkSeconds).OnComplete([block] {
            if (block) hole::Destroy(block.get());
        });
    });
}

void CollectableV2::MoveTo(hole::Vector3 pos, float speed) {
    // A speed of zero (or one that is not a number) would make a tween of no or endless length.
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        hole::Log::Warning("CollectableV2 '" + gameObject().name() + "': MoveTo needs a positive speed");
        return;
    }
    hole::SceneObject& self = gameObject();
    // A distance of 6 at speed 3 gives a 2 s tween.
    const float duration = hole::Vector3::Distance(transform().position(), pos) / speed;
    hole::Ref<hole::SceneObject> block(&self);
    _moveTween = hole::Tween::Move(self, pos, duration)
                     .SetEase(hole::Ease::Linear)
                     .SetSnapping(false)
                     .OnComplete([block] {
                         if (block) hole::Destroy(block.get());
                     });
}

nlohmann::json CollectableV2::SerializeClass() {
    const hole::Vector3 p = transform().position();
    nlohmann::json node = nlohmann::json::object();
    node["x"] = static_cast<double>(p.x);
    node["y"] = static_cast<double>(p.y);
    node["z"] = static_cast<double>(p.z);
    return node;
}

void CollectableV2::DeSerializaClass(const nlohmann::json& node) {
    // A value that is not a number reads as 0 instead of making get throw.
    auto number = [](const nlohmann::json& value) { return value.is_number() ? value.get<float>() : 0.0f; };
    hole::Vector3 p;
    if (node.is_object()) {
        p.x = node.contains("x") ? number(node["x"]) : 0.0f;
        p.y = node.contains("y") ? number(node["y"]) : 0.0f;
        p.z = node.contains("z") ? number(node["z"]) : 0.0f;
    } else if (node.is_array()) {
        // A short array leaves the other axes at 0: [4, 5] gives (4, 5, 0).
        if (node.size() > 0) p.x = number(node[0]);
        if (node.size() > 1) p.y = number(node[1]);
        if (node.size() > 2) p.z = number(node[2]);
    }
    transform().SetPosition(p);
}
