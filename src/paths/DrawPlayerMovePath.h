#pragma once
// DrawPlayerMovePath: lays a trail of arrows along the hole's path at each level start and, every
// frame, shows only the arrows in the 10 units ahead of the hole, fading out with distance.
//
// Arrows lie flat just above the ground, each pointing at the next and the last at the path's end;
// an arrow with nowhere to point (the last one standing on the end) keeps its own laying.

#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class Player;

class DrawPlayerMovePath : public hole::Component {
public:
    // One laid arrow and its distance along the path.
    struct PathArrow {
        hole::Ref<hole::SceneObject> Sprite;
        float f = 0.0f;
        PathArrow(hole::SceneObject* sprite, float distance) : Sprite(sprite), f(distance) {}
    };

    hole::TemplateRef ArrowSprite;  // the arrow template
    float startF = 1.0f;            // opacity of an arrow level with the hole

    // Lays the arrows along the player's path (called by Player::InitLevel), more than 1.5 apart;
    // earlier arrows are left where they are. A path without points or length lays none.
    void OnStart();
    // Shows the arrows of the 10 units ahead of the hole, fading with distance.
    void Update() override;
    // `pos` at the height of the trail (0.01, just above the ground).
    static hole::Vector3 SetPosYToZero(hole::Vector3 pos);
    // The colour of an arrow at distance `f` along the path when the hole stands at `g` (both on the
    // arrows' scale): white with opacity startF at the hole down to startF - 1 exactly 10 units
    // ahead; fully transparent behind the hole and beyond 10 units.
    static hole::Color ArrowColor(float f, float g, float startF);

    const std::vector<PathArrow>& Arrows() const { return _allSprites; }

    static void Reflect(hole::TypeBuilder<DrawPlayerMovePath>& t);

private:
    hole::Ref<Player> _player;
    std::vector<PathArrow> _allSprites;
    bool started_ = false;
};
