/*
 * Checks that a MovingTrigger sets the waiting MovingItems in its list going once a collider
 * enters its volume. The scene is loaded from JSON into an engine with a PhysicsWorld and stepped
 * before and after a kinematic body is moved into the trigger.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "paths/PathTestTypes.h"
#include "paths/MovingItem.h"
#include "paths/MovingTrigger.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

class MovingTriggerTest : public hole::test::EngineFixture {
protected:
    MovingTriggerTest() {
        pathtest::RegisterTypes();
        engine->AddSystem(std::make_unique<hole::PhysicsWorld>());
    }
};

TEST_F(MovingTriggerTest, AnythingEnteringStartsTheWaitingItems) {
    auto created = LoadJson(R"({"objects": [
        {"name": "Trigger", "position": [5, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
          {"type": "MovingTrigger", "items": [20, null, 30]}]},
        {"id": 20, "name": "First", "components": [{"type": "MovingItem", "DontUpdateSpeed": true,
          "MovePath": [[0, 0, 0], [1, 0, 0]]}]},
        {"id": 30, "name": "Second", "components": [{"type": "MovingItem", "DontUpdateSpeed": true,
          "MovePath": [[0, 0, 0], [1, 0, 0]]}]},
        {"name": "Visitor", "position": [0, 0, 0], "components": [
          {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.2}]}]})");
    MovingItem& first = *created[1]->GetComponent<MovingItem>();
    MovingItem& second = *created[2]->GetComponent<MovingItem>();
    // The visitor's sphere reaches x 0.2 and the trigger's box begins at x 4, so both items must
    // still be waiting after these steps.
    StepPhysics(2);
    EXPECT_TRUE(first.isStopped);
    EXPECT_TRUE(second.isStopped);

    // Setting the transform is enough: the next physics step finds the sphere at the box's centre.
    created[3]->transform().SetPosition({5, 0, 0});
    StepPhysics(1);
    EXPECT_FALSE(first.isStopped) << "an empty entry in the list is skipped";
    EXPECT_FALSE(second.isStopped);
}

}  // namespace
