/*
 * Loads a small scene, adds enemy paths to it and checks which dots DrawMovePath lays and which
 * positions it registers. The laying happens in the frame that AddPath steps, so a test first
 * prepares DrawMovePath::Points, then calls AddPath, then reads the result back through Dots().
 * Points is static and shared by the paths, which is how one path keeps its dots off another's and
 * why the fixture empties it before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/RegisterTypes.h"
#include "platform/assets/TypeRegistry.h"
#include "levels/LevelGenerator.h"
#include "paths/DrawMovePath.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Services.h"
#include "platform/render/RenderTypes.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

const hole::Color kPathColor(0.25f, 0.5f, 0.75f, 1.0f);

// A scene with the game manager (holding the dot template) and the hole; enemy paths are added by
// each test. The hole's object carries a path of its own, which must lay no dots.
class DrawMovePathTest : public hole::test::EngineFixture {
protected:
    // The types have to be registered before LoadJson can build components from their names.
    // Points and the path colour are set before the frame is stepped, because the hole's own path
    // gets its chance to lay dots in that very frame.
    DrawMovePathTest() {
        hole_app::RegisterAllTypes();
        hole::RegisterRenderTypes(hole::TypeRegistry::Instance());
        hole::Services::Reset();
        DrawMovePath::Points.clear();
        LevelGenerator::CurrentSheme.EnemyPathColor = kPathColor;
        LoadJson(R"({"objects": [
          {"id": 1, "name": "Dot", "components": [{"type": "SpriteRenderer"}]},
          {"name": "GameManager", "components": [{"type": "GameManager", "player": 3},
                                                 {"type": "Sprites", "RoundSprite": 1}]},
          {"name": "Hole", "components": [{"type": "Player", "id": 3},
             {"type": "MovePathEditor", "Positions": [{"EndPoint": [0, 0, 10]}]}, {"type": "DrawMovePath"}]}]})");
        StepFrames(1);
    }
    ~DrawMovePathTest() override { hole::Services::Reset(); }

    // An enemy path object at `origin` with the given points (JSON list) and loop flag.
    void AddPath(const std::string& origin, const std::string& points, bool looped = false) {
        // Both strings are pasted into the JSON as they are, so each must be a complete JSON array
        // itself, such as [0, 3, 0].
        LoadJson(R"({"objects": [{"name": "Enemy", "position": )" + origin +
                 R"(, "components": [{"type": "MovePathEditor", "IsLooped": )" + (looped ? "true" : "false") +
                 R"(, "Positions": )" + points + R"(}, {"type": "DrawMovePath"}]}]})");
        StepFrames(1);
    }

    // The laid dots, in laying order.
    std::vector<hole::SceneObject*> Dots() const {
        std::vector<hole::SceneObject*> dots;
        for (hole::SpriteRenderer* sprite : engine->FindObjectsOfType<hole::SpriteRenderer>()) {
            // The template is named Dot too, but it stands at height 0, so the check on y keeps it
            // out. The comparison is exact: a dot laid at another height drops out of the result
            // and shows up as a missing dot.
            if (sprite->gameObject().name() == "Dot" && sprite->transform().position().y == 0.01f)
                dots.push_back(&sprite->gameObject());
        }
        return dots;
    }
    static bool HasDotAt(const std::vector<hole::SceneObject*>& dots, Vector3 at) {
        for (hole::SceneObject* dot : dots) {
            if (Vector3::Distance(dot->transform().position(), at) < 1e-4f) return true;
        }
        return false;
    }
};

TEST_F(DrawMovePathTest, HolesOwnPathLaysNothing) {
    // The hole's path is 10 units long and had its frame in the constructor, so empty lists mean
    // it was passed over, without even its position being registered.
    EXPECT_TRUE(DrawMovePath::Points.empty());
    EXPECT_TRUE(Dots().empty());
}

TEST_F(DrawMovePathTest, DotsLieAlongThePathJustAboveTheGroundInTheEnemyPathColour) {
    AddPath("[0, 3, 0]", R"([{"EndPoint": [10, 0, 0]}])");
    const auto dots = Dots();
    ASSERT_GE(dots.size(), 10u) << "one dot per unit along a 10-unit path";
    for (hole::SceneObject* dot : dots) {
        EXPECT_EQ(dot->transform().parent(), nullptr) << "not attached to the path object";
        EXPECT_EQ(dot->GetComponent<hole::SpriteRenderer>()->color, kPathColor);
        EXPECT_NEAR(dot->transform().position().z, 0.0f, 1e-6f);
    }
    // Each dot registers its position and the path object's own comes before them, hence one entry
    // more than there are dots. That entry keeps height 3, while the dots lie at 0.01.
    ASSERT_EQ(DrawMovePath::Points.size(), dots.size() + 1);
    EXPECT_EQ(DrawMovePath::Points[0], Vector3(0, 3, 0)) << "the path object's position, as it is";
}

TEST_F(DrawMovePathTest, SecondOfTwoOverlappingPathsLaysOnlyItsFirstDot) {
    AddPath("[0, 0, 0]", R"([{"EndPoint": [10, 0, 0]}])");
    const std::size_t first = Dots().size();
    AddPath("[0, 0, 0]", R"([{"EndPoint": [10, 0, 0]}])");
    // The later samples of the second path fall on positions the first one registered, closer than
    // 0.7, and are refused.
    EXPECT_EQ(Dots().size(), first + 1) << "the first dot of a pass is laid even on a registered position";
}

// Segment 0 is 12.8 long and the whole path 16, so the parameter step is 1/16 and segment 0 is
// sampled exactly every 0.8 units: the sample at 0.8 lies exactly 0.8 from the first dot.
TEST_F(DrawMovePathTest, SpacingIsStrictlyMoreThanPointEightAndNotWithinPointSeven) {
    struct Case {
        const char* name;
        std::vector<Vector3> registered;
        bool dotAtOnePointSix;
    };
    const std::vector<Case> cases = {
        {"nothing near", {}, true},
        {"registered exactly 0.7 away", {{1.6f, 0.01f, 0.7f}}, true},
        {"registered just within 0.7", {{1.6f, 0.01f, 0.69f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawMovePath::Points = c.registered;
        // Without this the dot that the first case lays at 1.6 would still be found in the third
        // case, which expects none there.
        for (hole::SceneObject* dot : Dots()) engine->DestroyImmediate(dot);
        AddPath("[0, 0, 0]", R"([{"EndPoint": [12.8, 0, 0]}, {"EndPoint": [16, 0, 0]}])");
        const auto dots = Dots();
        EXPECT_TRUE(HasDotAt(dots, {0.0f, 0.01f, 0.0f}));
        EXPECT_FALSE(HasDotAt(dots, {0.8f, 0.01f, 0.0f})) << "exactly 0.8 from the previous dot";
        // Nothing was laid at 0.8, so this sample is measured from the dot at 0. As 1.6 is more
        // than 0.8, only the registered point, 0.7 or 0.69 away along z, decides.
        EXPECT_EQ(HasDotAt(dots, {1.6f, 0.01f, 0.0f}), c.dotAtOnePointSix);
    }
}

TEST_F(DrawMovePathTest, HasClosestIsStrict) {
    DrawMovePath::Points = {{0, 0, 0}};
    EXPECT_FALSE(DrawMovePath::HasClosest({0.7f, 0, 0}));
    EXPECT_TRUE(DrawMovePath::HasClosest({0, 0.69f, 0}));
    DrawMovePath::Points.clear();
    EXPECT_FALSE(DrawMovePath::HasClosest({0, 0, 0}));
}

TEST_F(DrawMovePathTest, LoopedPathClosesItsLegAndLaysASecondDotOnItsStart) {
    AddPath("[0, 0, 0]", R"([{"EndPoint": [4, 0, 0]}, {"EndPoint": [4, 0, 4]}, {"EndPoint": [0, 0, 4]}])",
            true);
    const auto dots = Dots();
    int onStart = 0, onClosingLeg = 0;
    for (hole::SceneObject* dot : dots) {
        const Vector3 p = dot->transform().position();
        if (Vector3::Distance(p, {0, 0.01f, 0}) < 1e-4f) ++onStart;
        // The bounds on z leave out the corners at 0 and 4, so that just the dots at 4/3 and 8/3
        // are counted.
        if (std::abs(p.x) < 1e-4f && p.z > 0.5f && p.z < 3.5f) ++onClosingLeg;
    }
    EXPECT_EQ(onStart, 2);
    EXPECT_EQ(onClosingLeg, 2) << "the leg from the last point back to the start, dotted 4/3 apart";
}

TEST_F(DrawMovePathTest, PathWithoutPointsRegistersOnlyItsPosition) {
    AddPath("[5, 0, 5]", "[]");
    EXPECT_TRUE(Dots().empty());
    ASSERT_EQ(DrawMovePath::Points.size(), 1u);
    EXPECT_EQ(DrawMovePath::Points[0], Vector3(5, 0, 5));
}

}  // namespace
