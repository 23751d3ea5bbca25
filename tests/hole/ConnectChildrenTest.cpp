/*
 * Checks how a compound object ties the free joints of its parts to its own body. Build loads a
 * car with four kinds of joint holder and runs one physics step, in which the component connects
 * by itself unless it is set to manual. The tests then look up joints by object name and compare
 * the bodies they point to. A joint that already has a partner keeps it, and inactive children are
 * left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "hole/ConnectChildren.h"
#include "hole/HoleTestScene.h"

using namespace hole;

namespace {

class ConnectChildrenTest : public test::HoleTestScene {
protected:
    // A compound with joints on itself, a child, an inactive child and a child already joined to
    // "Other".
    void Build(bool manual) {
        // Id 10 is the body of Other, so the joint on Towed is already connected when the scene
        // loads. The remaining joints name no body and start out free.
        LoadJson(R"({"objects": [
            {"id": 9, "name": "Other", "position": [5, 0, 0], "components": [{"type": "Rigidbody", "id": 10}]},
            {"name": "Car", "components": [{"type": "Rigidbody"}, {"type": "FixedJoint"},
                {"type": "ConnectChildren", "ManualConnect": )" +
                 std::string(manual ? "true" : "false") + R"(}],
             "children": [
                {"name": "Part", "position": [1, 0, 0],
                 "components": [{"type": "Rigidbody"}, {"type": "FixedJoint"}]},
                {"name": "Spare", "active": false, "components": [{"type": "Rigidbody"}, {"type": "FixedJoint"}]},
                {"name": "Towed", "components": [{"type": "Rigidbody"}, {"type": "FixedJoint", "connectedBody": 10}]}
             ]}]})");
        StepPhysics(1);
    }
    // Gives null for a free joint. The chain does not check its steps, so the name must belong to
    // an active object that has a joint.
    Rigidbody* Connected(const char* name) const {
        return Named(name)->GetComponent<FixedJoint>()->connectedBody().get();
    }
    Rigidbody* BodyOf(const char* name) const { return Named(name)->GetComponent<Rigidbody>(); }
};

TEST_F(ConnectChildrenTest, JoinsUnconnectedJointsOfActiveObjectsToItsOwnBody) {
    Build(false);
    Rigidbody* car = BodyOf("Car");
    // The search starts at the component's own object, so the car's own joint is tied to the car's
    // own body as well.
    EXPECT_EQ(Connected("Car"), car);
    EXPECT_EQ(Connected("Part"), car);
    EXPECT_EQ(Connected("Towed"), BodyOf("Other"));
    // The inactive child is skipped (name searches skip inactive objects, so go through the parent).
    EXPECT_EQ(Named("Car")
                  ->transform()
                  .Find("Spare")
                  ->gameObject()
                  .GetComponent<FixedJoint>()
                  ->connectedBody()
                  .get(),
              nullptr);
}

TEST_F(ConnectChildrenTest, ManualConnectWaitsForConnect) {
    Build(true);
    // The step in Build has already run, so a null here shows that starting alone does not connect
    // in manual mode.
    EXPECT_EQ(Connected("Part"), nullptr);
    Named("Car")->GetComponent<ConnectChildren>()->Connect();
    EXPECT_EQ(Connected("Part"), BodyOf("Car"));
    EXPECT_EQ(Connected("Towed"), BodyOf("Other"));
}

TEST_F(ConnectChildrenTest, TheCompoundFallsAsOne) {
    Build(false);
    Transform& car = Named("Car")->transform();
    Transform& part = Named("Part")->transform();
    // Thirty steps of 0.02 s are 0.6 s, and free fall over that time is about 1.8, well past the
    // 0.5 asked for. The part must keep its starting offset of (1, 0) from the car.
    StepPhysics(30);
    EXPECT_LT(car.position().y, -0.5f);
    EXPECT_NEAR(part.position().x - car.position().x, 1.0f, 0.05f);
    EXPECT_NEAR(part.position().y - car.position().y, 0.0f, 0.05f);
}

}  // namespace
