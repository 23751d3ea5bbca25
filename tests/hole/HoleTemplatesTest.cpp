/*
 * Plays the template files themselves against a hole whose swallowing parts also come from a
 * template, so the data is tested together with the code. LoadLevel builds the game and the
 * ground, Place stands a copy on it, and StepUntil runs physics until the expected outcome or a
 * limit. The loading and ring tests need no level.
 */
#include <gtest/gtest.h>

#include <string>

#include "hole/HoleRotation.h"
#include "hole/HoleTestScene.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/render/Renderable.h"
#include "platform/ui/UiTypes.h"

using namespace hole;

namespace {

// The designers' templates of the swallowable objects and pick-ups, placed in a level with the hole's
// swallowing parts.
class HoleTemplates : public test::HoleTestScene {
protected:
    // Component types are looked up by name in the registry, so they have to be registered before
    // a template is loaded.
    HoleTemplates() { RegisterUiTypes(TypeRegistry::Instance()); }

    void LoadLevel() {
        // The sphere sits on the hole object itself, apart from the swallowing parts, which are
        // its children. The direction along +z is what the spawner test measures against.
        LoadGame(R"(, "moveDirection": [0, 0, 1])",
                 R"(, {"type": "SphereCollider", "isTrigger": true, "radius": 0.4})",
                 R"([{"template": "templates/hole/swallow_parts.json"}])");
        LoadJson(std::string(R"({"objects": [)") + test::kGround + "]}", "level.json");
        haptics->Clear();
    }
    // A copy of the template standing on the ground at (x, z).
    Ref<SceneObject> Place(const std::string& path, float x, float z) {
        SceneObject* copy = Instantiate(TemplateRef::FromFile(path));
        EXPECT_NE(copy, nullptr) << path;
        // ASSERT_NE cannot be used in a function that returns a value, so a failed copy is
        // reported above and an empty Ref is returned.
        if (!copy) return {};
        // Half the height scale lifts a one unit tall shape onto the ground: a scale of 0.3 gives
        // y = 0.15.
        copy->transform().SetPosition({x, copy->transform().localScale().y * 0.5f, z});
        return copy;
    }
    void StepUntil(const std::function<bool()>& done, int steps = 150) {
        // The condition is tested before each step, so it may end without stepping at all.
        // Reaching the limit is silent, so callers check the outcome themselves.
        for (int i = 0; i < steps && !done(); ++i) StepPhysics(1);
    }
};

TEST_F(HoleTemplates, EveryTemplateLoads) {
    for (const char* path : {"templates/blocks/cube.json", "templates/blocks/danger_cube.json",
                             "templates/blocks/win_object.json", "templates/pickups/pickup.json",
                             "templates/pickups/invincible.json", "templates/pickups/spawner.json",
                             "templates/hole/swallow_parts.json", "templates/hole/ring.json"}) {
        // Names the failing path, since one loop covers all the files and goes on after a failure.
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(TemplateRef::FromFile(path));
    }
}

TEST_F(HoleTemplates, TheRingHandsBothBandsToItsRotation) {
    SceneObject* ring = Instantiate(TemplateRef::FromFile("templates/hole/ring.json"));
    ASSERT_NE(ring, nullptr);
    const HoleRotation& rotation = *ring->GetComponent<HoleRotation>();
    ASSERT_TRUE(rotation.RenderFirst);
    ASSERT_TRUE(rotation.RenderSecond);
    // Linking the same band twice would pass the two checks above.
    EXPECT_NE(rotation.RenderFirst.get(), rotation.RenderSecond.get());
    // Both bands are ground for the mask, so only the rim outside the opening shows.
    EXPECT_TRUE(rotation.RenderFirst->isGround);
    EXPECT_TRUE(rotation.RenderSecond->isGround);
}

TEST_F(HoleTemplates, TheCubeIsSwallowedAndShrinksAway) {
    LoadLevel();
    Ref<SceneObject> cube = Place("templates/blocks/cube.json", 0.2f, 0.0f);
    Ref<SceneObject> beside = Place("templates/blocks/cube.json", 4.0f, 0.0f);
    StepPhysics(2);
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->layer(), kInHoleLayer);
    // The limit is raised from the default 150 steps to leave room for that delay.
    StepUntil([&] { return !cube; }, 260);  // 4.2 s after the catch volume took it
    EXPECT_FALSE(cube);
    EXPECT_EQ(haptics->Count(), 1u);  // the shredder consumed it on the way down
    ASSERT_TRUE(beside);
    EXPECT_NEAR(beside->transform().position().y, 0.15f, 0.02f);
}

TEST_F(HoleTemplates, TheDangerCubeFailsTheLevelOnlyFromTheMiddle) {
    LoadLevel();
    // Off the middle, 20 steps must bring no Fail. The hole is then moved under the cube, which
    // has to give exactly one.
    Ref<SceneObject> enemy = Place("templates/blocks/danger_cube.json", 0.75f, 0.0f);
    StepPhysics(20);
    EXPECT_EQ(analytics->Count(ProgressionStatus::Fail), 0);
    player->transform().SetPosition({0.75f, 0.0f, 0.0f});
    StepUntil([&] { return analytics->Count(ProgressionStatus::Fail) > 0; });
    EXPECT_EQ(analytics->Count(ProgressionStatus::Fail), 1);
}

TEST_F(HoleTemplates, TheWinObjectWins) {
    LoadLevel();
    Ref<SceneObject> finish = Place("templates/blocks/win_object.json", 0.0f, 0.0f);
    StepUntil([&] { return !finish; });
    EXPECT_EQ(analytics->Count(ProgressionStatus::Complete), 1);
    EXPECT_EQ(player->state, Player::State::Failed);
}

TEST_F(HoleTemplates, TheInvincibilityPickupIsTakenByTheHole) {
    LoadLevel();
    Ref<SceneObject> pickup = Place("templates/pickups/invincible.json", 0.0f, 2.0f);
    // The pick-up is 2 units away and the hole's sphere has radius 0.4, so it must survive these
    // steps. Otherwise the check after the move would prove nothing.
    StepPhysics(3);
    ASSERT_TRUE(pickup);
    player->transform().SetPosition({0.0f, 0.0f, 2.0f});
    StepPhysics(2);
    EXPECT_FALSE(pickup);
    EXPECT_TRUE(player->IsInvincible);
}

TEST_F(HoleTemplates, TheSpawnerLaysThreePickupsAlongTheHolesDirection) {
    LoadLevel();
    Ref<SceneObject> spawner = Place("templates/pickups/spawner.json", 3.0f, 0.0f);
    // The row is laid during a frame, not at loading, so one has to run before the children are
    // counted.
    StepFrames(1);
    ASSERT_TRUE(spawner);
    ASSERT_EQ(spawner->transform().childCount(), 3);
    for (int k = 0; k < 3; ++k) {
        const Vector3 at = spawner->transform().GetChild(k)->position();
        // The places are z = 1.5, 3.0 and 4.5. They are world positions: x is 0 although the
        // spawner stands at x = 3.
        EXPECT_NEAR(at.z, 1.5f * static_cast<float>(k + 1), 1e-4f);
        EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    }
    EXPECT_EQ(spawner->transform().GetChild(0)->gameObject().name(), "Pick-up");
}

}  // namespace
