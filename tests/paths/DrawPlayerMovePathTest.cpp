#include <gtest/gtest.h>

#include "app/RegisterTypes.h"
#include "gameplay/Player.h"
#include "paths/DrawPlayerMovePath.h"
#include "paths/MovePath.h"
#include "platform/assets/SceneDocument.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

class DrawPlayerMovePathTest : public hole::test::EngineFixture {
protected:
    DrawPlayerMovePathTest() {
        hole_app::RegisterAllTypes();
        hole::RegisterRenderTypes(hole::TypeRegistry::Instance());
    }
};

TEST_F(DrawPlayerMovePathTest, ArrowsAreLaidApartAlongThePathAndFadeAheadOfTheHole) {
    auto created = LoadJson(R"({"objects": [
      {"id": 9, "name": "Arrow", "active": false, "components": [{"type": "SpriteRenderer"}]},
      {"id": 1, "name": "Level", "position": [0, 2, 0], "components": [{"type": "MovePath", "PlayerPath": 3}],
       "children": [{"name": "Path", "components": [{"type": "MovePathEditor", "id": 3, "Positions": [
         {"EndPoint": [0, 0, 12]}, {"EndPoint": [12, 0, 24], "BezierHelper": [0, 0, 24], "IsBezier": true}]}]}]},
      {"id": 4, "name": "Hole", "position": [0, 2, 0], "components": [
        {"type": "Player", "IsTesting": true}, {"type": "DrawPlayerMovePath", "ArrowSprite": 9}]}]})");
    Player& hole = *created[3]->GetComponent<Player>();
    DrawPlayerMovePath& trail = *created[3]->GetComponent<DrawPlayerMovePath>();
    hole.InitLevel(*created[1]->GetComponent<MovePath>());

    const auto& arrows = trail.Arrows();
    ASSERT_GT(arrows.size(), 10u);
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        hole::SceneObject* sprite = arrows[i].Sprite.get();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->transform().position().y, 0.01f) << "laid just above the ground";
        if (i > 0) {
            EXPECT_GT(Vector3::Distance(sprite->transform().position(),
                                        arrows[i - 1].Sprite->transform().position()),
                      1.5f);
            EXPECT_GT(arrows[i].f, arrows[i - 1].f);
        }
    }

    StepFrames(1);
    // The hole stands at the start: arrows fade out to 10 units ahead and are hidden beyond.
    for (const auto& arrow : arrows) {
        const float alpha = arrow.Sprite->GetComponent<hole::SpriteRenderer>()->color.a;
        if (arrow.f > 10.0f)
            EXPECT_EQ(alpha, 0.0f) << arrow.f;
        else
            EXPECT_FLOAT_EQ(alpha, 1.0f - arrow.f / 10.0f) << arrow.f;
    }
}

}  // namespace
