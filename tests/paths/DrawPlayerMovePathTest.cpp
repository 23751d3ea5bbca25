/*
 * Checks the trail of arrows that DrawPlayerMovePath lays along the hole's path: their spacing,
 * direction and opacity. Player::InitLevel lays the arrows at once, and a stepped frame then
 * colours them by how far each lies ahead of the hole. The tests therefore load a scene, call
 * InitLevel, inspect the arrows, and step a frame before they read a colour. ArrowColor holds the
 * fading rule and is also tested by itself, so that the scene tests can use it for their expected
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/RegisterTypes.h"
#include "gameplay/Player.h"
#include "paths/DrawPlayerMovePath.h"
#include "paths/MovePath.h"
#include "paths/MovePathEditor.h"
#include "platform/assets/SceneDocument.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

// Registers the types only; each test loads a scene of its own, and LoadJson needs the types known
// by then.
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
    // The list runs depth first, with children counted: Arrow is 0, Level 1, its child Path 2 and
    // Hole 3. Adding an object or a child before the hole shifts these indices.
    Player& hole = *created[3]->GetComponent<Player>();
    DrawPlayerMovePath& trail = *created[3]->GetComponent<DrawPlayerMovePath>();
    hole.InitLevel(*created[1]->GetComponent<MovePath>());

    // This is a reference to the component's own list, so the colours read after the frame below
    // are the updated ones.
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
            // The fade compares f with the hole's progress on the same scale, so f has to grow
            // from arrow to arrow.
            EXPECT_GT(arrows[i].f, arrows[i - 1].f);
            // Each arrow is turned to face the one laid after it, also along the curve.
            const hole::Transform& previous = arrows[i - 1].Sprite->transform();
            const Vector3 towards = sprite->transform().position() - previous.position();
            // The yaw is measured from +z towards +x: a step of (0, 0, 2) gives 0 degrees and (2,
            // 0, 0) gives 90. The pitch of 90 in the expected rotation lays the sprite flat on the
            // ground.
            const float yaw = std::atan2(towards.x, towards.z) * 180.0f / 3.14159265f;
            EXPECT_LT(hole::Quaternion::Angle(previous.rotation(), hole::Quaternion::Euler(90, yaw, 90)),
                      0.5f)
                << "arrow " << i - 1;
        }
    }

    StepFrames(1);
    // The hole stands at the start: arrows fade out to 10 units ahead and are hidden beyond.
    for (const auto& arrow : arrows) {
        const float alpha = arrow.Sprite->GetComponent<hole::SpriteRenderer>()->color.a;
        // With the default startF the opacity begins at 1, so an arrow at f 4 is expected at 0.6.
        // At exactly 10 both branches would give 0.
        if (arrow.f > 10.0f)
            EXPECT_EQ(alpha, 0.0f) << arrow.f;
        else
            EXPECT_FLOAT_EQ(alpha, 1.0f - arrow.f / 10.0f) << arrow.f;
    }
}

TEST_F(DrawPlayerMovePathTest, ArrowOpacityRunsFromStartFAtTheHoleToStartFLessOneTenUnitsAhead) {
    struct Case {
        float f, g, alpha;
        bool hidden;
    };
    // A value above 1 keeps the last drawn arrow apart from a hidden one: 10 units ahead the alpha
    // is still 0.5, where a startF of 1 would give 0 for both.
    const float startF = 1.5f;
    const Case cases[] = {
        {2.0f, 2.0f, 1.5f, false},   // level with the hole: startF
        {7.0f, 2.0f, 1.0f, false},   // 5 ahead
        {12.0f, 2.0f, 0.5f, false},  // exactly 10 ahead: startF - 1, still drawn
        {12.001f, 2.0f, 0, true},    // beyond 10 ahead
        {1.999f, 2.0f, 0, true},     // behind the hole
    };
    // The alpha is startF less a tenth of the distance f - g. For f 7 and g 2 that is 1.5 - 0.5 =
    // 1.0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "f " << c.f << ", g " << c.g);
        const hole::Color color = DrawPlayerMovePath::ArrowColor(c.f, c.g, startF);
        if (c.hidden) {
            // Hidden means the whole colour is Clear, not just white with an alpha of 0.
            EXPECT_EQ(color, hole::Color::Clear());
        } else {
            EXPECT_EQ(color, hole::Color(1, 1, 1, c.alpha));
        }
    }
}

TEST_F(DrawPlayerMovePathTest, ArrowsBehindTheHoleAreHiddenAsItMoves) {
    auto created = LoadJson(R"({"objects": [
      {"id": 9, "name": "Arrow", "components": [{"type": "SpriteRenderer"}]},
      {"id": 1, "name": "Level", "components": [{"type": "MovePath", "PlayerPath": 3}],
       "children": [{"name": "Path", "components": [{"type": "MovePathEditor", "id": 3, "Positions": [
         {"EndPoint": [0, 0, 32]}]}]}]},
      {"id": 4, "name": "Hole", "components": [
        {"type": "Player", "IsTesting": true}, {"type": "DrawPlayerMovePath", "ArrowSprite": 9, "startF": 1.5}]}]})");
    Player& hole = *created[3]->GetComponent<Player>();
    const DrawPlayerMovePath& trail = *created[3]->GetComponent<DrawPlayerMovePath>();
    hole.InitLevel(*created[1]->GetComponent<MovePath>());
    ASSERT_EQ(trail.Arrows().size(), 16u) << "one arrow every 2 units from 0 to 30";
    StepFrames(1);
    const auto alpha = [&](std::size_t i) {
        return trail.Arrows()[i].Sprite->GetComponent<hole::SpriteRenderer>()->color.a;
    };
    EXPECT_EQ(alpha(0), 1.5f) << "the arrow at the hole shows startF";

    hole.transform().SetPosition({0, 0, 11});
    // The arrows are recoloured in the frame, so the new position shows only after this step.
    StepFrames(1);
    // The hole's progress on the arrows' scale: 11/32 of the last arrow's distance (30), about 10.3.
    const MovePathEditor& path = *hole.MovePath;
    // The path is 32 long but the last arrow has f 30, so the hole's share of the path is scaled
    // to 30: 11 / 32 * 30 = 10.3125. Using the plain distance of 11 would give every shown arrow a
    // slightly different alpha.
    const float g = path.GetDistanceFromPoint(0, hole.transform().position()) / path.GetPathDistance() *
                    trail.Arrows().back().f;
    ASSERT_NEAR(g, 10.3f, 0.1f);
    for (std::size_t i = 0; i < trail.Arrows().size(); ++i) {
        const hole::Color expected = DrawPlayerMovePath::ArrowColor(trail.Arrows()[i].f, g, 1.5f);
        EXPECT_EQ(trail.Arrows()[i].Sprite->GetComponent<hole::SpriteRenderer>()->color, expected) << i;
        // Arrow i has f 2 * i. The one at 10 is just behind 10.3 and the one at 22 is more than 10
        // ahead, which leaves indices 6 to 10. The farthest, at 20, still has an alpha of about
        // 0.53.
        const bool shown = i >= 6 && i <= 10;  // the arrows at 12 .. 20
        EXPECT_EQ(alpha(i) > 0.0f, shown) << i;
    }
}

// A last segment of no length puts the last arrow on the path's end: there is no direction to turn it
// to, so it keeps the flat laying of its own and points the way the arrow before it points.
TEST_F(DrawPlayerMovePathTest, LastArrowOnThePathsEndIsNotTurned) {
    auto created = LoadJson(R"({"objects": [
      {"id": 9, "name": "Arrow", "components": [{"type": "SpriteRenderer"}]},
      {"id": 1, "name": "Level", "components": [{"type": "MovePath", "PlayerPath": 3}],
       "children": [{"name": "Path", "components": [{"type": "MovePathEditor", "id": 3, "Positions": [
         {"EndPoint": [0, 0, 32]}, {"EndPoint": [0, 0, 32]}]}]}]},
      {"id": 4, "name": "Hole", "components": [
        {"type": "Player", "IsTesting": true}, {"type": "DrawPlayerMovePath", "ArrowSprite": 9}]}]})");
    const DrawPlayerMovePath& trail = *created[3]->GetComponent<DrawPlayerMovePath>();
    created[3]->GetComponent<Player>()->InitLevel(*created[1]->GetComponent<MovePath>());
    const auto& arrows = trail.Arrows();
    // The index size() - 2 below would wrap round if there were fewer than two arrows.
    ASSERT_GE(arrows.size(), 2u);
    const hole::Transform& last = arrows.back().Sprite->transform();
    const hole::Transform& before = arrows[arrows.size() - 2].Sprite->transform();
    ASSERT_EQ(last.position(), Vector3(0, 0.01f, 32));
    EXPECT_LT(hole::Quaternion::Angle(last.rotation(), before.rotation()), 0.01f);
    // The track runs along +z, so the arrow before has yaw 0, and the flat laying without a turn
    // is the same rotation.
    EXPECT_LT(hole::Quaternion::Angle(last.rotation(), hole::Quaternion::Euler(90, 0, 90)), 0.01f);
}

}  // namespace
