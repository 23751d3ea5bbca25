/*
 * Drives a catch volume by calling its enter, stay and exit handlers directly on one object,
 * without waiting for physics contacts. Entry first decides whether the object is eligible; if so,
 * it switches the object's layer, forces a collectable block into the hole and stops an object
 * that moves along a path. Staying pulls a stopped mover inwards, and exit undoes the layer change
 * and lets movers continue. Build creates the volume and the object together, and each test picks
 * the object's tag, layer and components.
 */
#include <gtest/gtest.h>

#include <string>

#include "hole/CollectableV2.h"
#include "hole/HandleHoleTrigger.h"
#include "hole/HoleTestScene.h"
#include "paths/MoveByPath.h"
#include "paths/MovingItem.h"

using namespace hole;

namespace {

class HandleHoleTriggerTest : public test::HoleTestScene {
protected:
    // A catch volume (LayerOnEnter 12, LayerOnExit 0) and one object.
    void Build(bool forEnemy, const std::string& object) {
        // The game scene comes first because forced blocks and sinking followers head for its
        // hole.
        LoadGame();
        auto objects = LoadJson(R"({"objects": [{"name": "Catch", "components": [{"type": "HandleHoleTrigger",
            "LayerOnEnter": 12, "LayerOnExit": 0, "ForEnemy": )" +
                                std::string(forEnemy ? "true" : "false") + "}]}, " + object + "]}");
        trigger = objects[0]->GetComponent<HandleHoleTrigger>();
        // The list follows the order in the JSON, so the volume is 0 and the tested object 1. Both
        // pointers are replaced by each Build, which lets one test call it repeatedly.
        other = objects[1];
    }
    HandleHoleTrigger* trigger = nullptr;
    SceneObject* other = nullptr;
};

struct EligibilityCase {
    const char* name;
    const char* tag;
    const char* danger;  // "" for none, else the DangerItem's HideItem
    bool forEnemy;
    bool eligible;
};

// GoogleTest finds this function by argument type and uses it in failure messages, where it would
// otherwise print the raw bytes of the struct.
void PrintTo(const EligibilityCase& c, std::ostream* out) {
    *out << c.name;
}

class HoleTriggerEligibility : public HandleHoleTriggerTest,
                               public ::testing::WithParamInterface<EligibilityCase> {};

TEST_P(HoleTriggerEligibility, TakesTaggedObjectsAndDangerObjectsOnlyWhenAllowed) {
    const EligibilityCase& c = GetParam();
    // An empty string means no danger component at all, which is a different case from one whose
    // HideItem is false.
    std::string components = *c.danger
                                 ? std::string(R"([{"type": "DangerItem", "HideItem": )") + c.danger + "}]"
                                 : std::string("[]");
    Build(c.forEnemy,
          R"({"name": "Other", "tag": ")" + std::string(c.tag) + R"(", "components": )" + components + "}");
    EXPECT_EQ(trigger->IsEligible(*other), c.eligible);
    // Entry is tried as well as the query, so the layer shows that the handler obeys the same
    // rule. Ineligible objects keep the default layer.
    trigger->HandleEnter(*other);
    EXPECT_EQ(other->layer(), c.eligible ? kInHoleLayer : kDefaultLayer);
}

// The cases spell out one rule: the object needs the Holable tag, and if it is a danger object,
// either the volume is for enemies or HideItem is true. UntaggedDanger meets both of the danger
// conditions and still fails on the tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoleTriggerEligibility,
    ::testing::Values(EligibilityCase{"PlainBlock", "Holable", "", false, true},
                      EligibilityCase{"Untagged", "Untagged", "", true, false},
                      EligibilityCase{"DangerOnOuterVolume", "Holable", "false", false, false},
                      EligibilityCase{"DangerOnEnemyVolume", "Holable", "false", true, true},
                      EligibilityCase{"HiddenDanger", "Holable", "true", false, true},
                      EligibilityCase{"UntaggedDanger", "Untagged", "true", true, false}),
    [](const ::testing::TestParamInfo<EligibilityCase>& info) { return std::string(info.param.name); });

struct LayerCase {
    int start, afterEnter, afterExit;
};

// The third case starts on layer 12: entry has nothing to change, yet exit still sends the object
// to 0, because exit looks at the current layer and not at what entry did.
TEST_F(HandleHoleTriggerTest, SwapsOnlyTheTwoLayersItKnows) {
    // 0 is LayerOnExit and 12 LayerOnEnter; any other layer is kept through entry and exit.
    for (LayerCase c : {LayerCase{0, 12, 0}, LayerCase{5, 5, 5}, LayerCase{12, 12, 0}}) {
        SCOPED_TRACE(c.start);
        Build(false, R"({"name": "Block", "tag": "Holable", "layer": )" + std::to_string(c.start) + "}");
        trigger->HandleEnter(*other);
        EXPECT_EQ(other->layer(), c.afterEnter);
        trigger->HandleExit(*other);
        EXPECT_EQ(other->layer(), c.afterExit);
    }
}

TEST_F(HandleHoleTriggerTest, EntryForcesACollectableBlockIntoTheHole) {
    Build(false, R"({"name": "Block", "tag": "Holable", "components": [{"type": "Rigidbody"},
        {"type": "CollectableV2"}]})");
    // The step lets the block's component start before the volume forces it.
    StepPhysics(1);
    CollectableV2& block = *other->GetComponent<CollectableV2>();
    EXPECT_FALSE(block.IsForced());
    trigger->HandleEnter(*other);
    EXPECT_TRUE(block.IsForced());
}

TEST_F(HandleHoleTriggerTest, AnIneligibleCollectableIsNotForced) {
    // The tag alone would admit this block. The danger component on a volume that is not for
    // enemies makes it ineligible, and forcing must then be skipped too.
    Build(false, R"({"name": "Block", "tag": "Holable", "components": [{"type": "Rigidbody"},
        {"type": "CollectableV2"}, {"type": "DangerItem"}]})");
    StepPhysics(1);
    trigger->HandleEnter(*other);
    EXPECT_FALSE(other->GetComponent<CollectableV2>()->IsForced());
}

TEST_F(HandleHoleTriggerTest, AMovingBlockStopsInsideIsPulledInAndReturnsToItsPathWhenPushedOut) {
    Build(false, R"({"name": "Mover", "tag": "Holable", "position": [2, 0.15, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"},
        {"type": "MovingItem", "isStopped": false, "Speed": 1, "MovePath": [[0, 0.15, 0], [4, 0.15, 0]]}]})");
    StepPhysics(1);
    MovingItem& mover = *other->GetComponent<MovingItem>();
    Rigidbody& body = *other->GetComponent<Rigidbody>();
    // The mover has to be under way here, otherwise finding it stopped after entry would prove
    // nothing.
    ASSERT_FALSE(mover.isStopped);

    trigger->HandleEnter(*other);
    EXPECT_TRUE(mover.isStopped);
    // The body becomes dynamic so that the pull can act on it through velocity; a kinematic body
    // would ignore forces.
    EXPECT_FALSE(body.isKinematic());
    EXPECT_EQ(other->layer(), kInHoleLayer);

    // Staying, it is pulled towards the volume (at the origin) and down.
    body.SetUseGravity(false);
    // Gravity is off, so any downward speed comes from the stay handler. The mover is near x = 2
    // and the volume at 0, so the pull must give a negative x speed. The handler runs once before
    // each physics step, as it would during a lasting contact.
    for (int i = 0; i < 5; ++i) {
        trigger->HandleStay(*other);
        StepPhysics(1);
    }
    EXPECT_LT(body.velocity().x, 0.0f);
    EXPECT_LT(body.velocity().y, 0.0f);

    trigger->HandleExit(*other);
    EXPECT_FALSE(mover.isStopped);
    // Path motion sets the position itself, so the body goes back to kinematic when the mover
    // resumes.
    EXPECT_TRUE(body.isKinematic());
    EXPECT_EQ(other->layer(), kDefaultLayer);
}

TEST_F(HandleHoleTriggerTest, APathFollowerSinksInsideAndResumesWhenItLeaves) {
    // The volume is for enemies here, because the follower carries a danger component and would
    // otherwise be refused.
    Build(true, R"({"name": "Follower", "tag": "Holable", "position": [1, 0.15, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "MoveByPath"}, {"type": "DangerItem"}]})");
    StepPhysics(1);
    MoveByPath& follower = *other->GetComponent<MoveByPath>();
    trigger->HandleEnter(*other);
    EXPECT_TRUE(follower.IsStopped);
    // Two seconds are enough for the sink to finish: x goes from 1 to the hole's 0 and y ends at
    // -5. The follower stays stopped meanwhile, so its path does not compete for the position.
    StepFrames(120);  // the sink carries it to the hole and 5 below it
    EXPECT_NEAR(other->transform().position().x, 0.0f, 0.01f);
    EXPECT_NEAR(other->transform().position().y, -5.0f, 0.01f);
    trigger->HandleExit(*other);
    EXPECT_FALSE(follower.IsStopped);
}

}  // namespace
