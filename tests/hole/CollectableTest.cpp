/*
 * Checks what happens when the hole, or something else, touches a pick-up in a running physics
 * scene. Build places the pick-up at x = 3, away from the hole, and a car off to the side. A test
 * then moves one of them onto the pick-up and steps physics, so the real contact callbacks run.
 * The outcome is read from three places: the reference to the pick-up, the player's invincibility
 * flag and the number of haptic pulses.
 */
#include <gtest/gtest.h>

#include <string>

#include "hole/Collectable.h"
#include "hole/HoleTestScene.h"

using namespace hole;

namespace {

// The hole carries a small trigger of its own (on the Player's object) that takes pick-ups.
constexpr const char* kHoleTouch = R"(, {"type": "SphereCollider", "isTrigger": true, "radius": 0.5})";

class CollectableTest : public test::HoleTestScene {
protected:
    // `trigger`: the pick-up's own volume is a trigger too (a trigger meeting the hole's trigger).
    void Build(int itemType, bool trigger = false) {
        // The game is loaded before the pick-up, with the extra trigger added to the player. That
        // trigger is what meets the pick-up's sphere.
        LoadGame("", kHoleTouch);
        LoadJson(R"({"objects": [
            {"name": "Pickup", "position": [3, 0.3, 0], "components": [
                {"type": "SphereCollider", "radius": 0.3, "isTrigger": )" +
                 std::string(trigger ? "true" : "false") + R"(}, {"type": "Collectable", "itemType": )" +
                 std::to_string(itemType) + R"(}]},
            {"name": "Car", "position": [3, 0.3, 5], "components": [
                {"type": "Rigidbody", "isKinematic": true},
                {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]}]})");
        pickup = Named("Pickup");
        // Clearing after loading means a later count of one is the pulse of the pick-up itself.
        haptics->Clear();
    }
    // The reference turns false once the object is destroyed, so it can be tested after the
    // pick-up is gone, where a plain pointer would dangle.
    Ref<SceneObject> pickup;
};

TEST_F(CollectableTest, AnInvinciblePickupTouchedByTheHoleIsTakenAndStartsTheInvincibility) {
    // The scene stores the item type as a number, hence the cast from the enum.
    Build(static_cast<int>(Collectable::ItemType::Invincible));
    // The player takes over the pick-up's x and z, which leaves the centres 0.3 apart in height,
    // less than the 0.5 radius of the trigger alone.
    player->transform().SetPosition({3.0f, 0.0f, 0.0f});
    StepPhysics(2);
    EXPECT_FALSE(pickup);
    EXPECT_TRUE(player->IsInvincible);
    EXPECT_EQ(haptics->Count(), 1u);
}

TEST_F(CollectableTest, APickupWhoseVolumeIsATriggerIsTakenToo) {
    Build(static_cast<int>(Collectable::ItemType::Default), true);
    player->transform().SetPosition({3.0f, 0.0f, 0.0f});
    StepPhysics(2);
    EXPECT_FALSE(pickup);
}

TEST_F(CollectableTest, ADefaultPickupPopsTheHoleWithoutInvincibility) {
    Build(static_cast<int>(Collectable::ItemType::Default));
    player->transform().SetPosition({3.0f, 0.0f, 0.0f});
    StepPhysics(2);
    EXPECT_FALSE(pickup);
    EXPECT_FALSE(player->IsInvincible);
    EXPECT_EQ(haptics->Count(), 1u);
}

TEST_F(CollectableTest, AnythingButTheHoleLeavesThePickupInPlace) {
    // The invincible type is used because a wrong pick-up by the car would also show in the
    // player's flag.
    Build(static_cast<int>(Collectable::ItemType::Invincible));
    Named("Car")->transform().SetPosition({3.0f, 0.3f, 0.0f});
    StepPhysics(3);
    ASSERT_TRUE(pickup);
    EXPECT_FALSE(pickup->IsDestroyed());
    EXPECT_FALSE(player->IsInvincible);
    EXPECT_EQ(haptics->Count(), 0u);
}

}  // namespace

namespace {

TEST_F(CollectableTest, WithoutAGameManagerAPickupTakenByTheHoleIsReportedNotCrashed) {
    Build(static_cast<int>(Collectable::ItemType::Invincible));
    Engine::Get().Destroy(Named("GameManager"));
    // Destruction takes effect with the frame, and the assertion after it makes sure the static
    // instance is really empty before the contact happens.
    StepFrames(1);
    ASSERT_FALSE(GameManager::Instance);
    player->transform().SetPosition({3.0f, 0.0f, 0.0f});
    StepPhysics(2);
    EXPECT_TRUE(LogHas("Collectable 'Pickup' was taken, but the scene has no game manager"));
    // The pick-up is used up even though its effect cannot be applied; the error message is the
    // sole other result.
    EXPECT_FALSE(pickup);
    EXPECT_FALSE(player->IsInvincible);
}

}  // namespace
