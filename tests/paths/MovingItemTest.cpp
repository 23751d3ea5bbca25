#include <gtest/gtest.h>

#include "app/RegisterTypes.h"
#include "paths/MovingItem.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

using hole::Vector3;

namespace {

class MovingItemTest : public hole::test::EngineFixture {
protected:
    MovingItemTest() { hole_app::RegisterAllTypes(); }

    MovingItem& MakeItem(Vector3 at) {
        hole::SceneObject* object = engine->CreateObject("Item");
        object->transform().SetPosition(at);
        MovingItem* item = object->AddComponent<MovingItem>();
        item->DontUpdateSpeed = true;
        item->MovePath = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}};
        return *item;
    }
};

TEST_F(MovingItemTest, StartMovingHeadsForThePointAfterTheNearest) {
    struct Case {
        bool side;
        Vector3 at;
        int expected;
    };
    const Case cases[] = {
        {true, {10.5f, 0, 0}, 3}, {false, {10.5f, 0, 0}, 1}, {false, {0, 0, 0}, 0},
        {true, {30, 0, 0}, 4},    {true, {2.5f, 0, 0}, 1},  // a tie between 0 and 5 keeps the lower index
    };
    for (const Case& c : cases) {
        MovingItem& item = MakeItem(c.at);
        item.Side = c.side;
        item.StartMoving();
        EXPECT_FALSE(item.isStopped);
        EXPECT_EQ(item.CurrentMoveIndex, c.expected) << c.at.x << (c.side ? " forward" : " backward");
        item.CurrentMoveIndex = 2;
        item.StartMoving();
        EXPECT_EQ(item.CurrentMoveIndex, 2) << "a moving item is left as it is";
    }
}

TEST_F(MovingItemTest, StoppingNotifiesDependantsOnceAndUnstoppableItemsIgnoreIt) {
    MovingItem& a = MakeItem({});
    MovingItem& b = MakeItem({});
    MovingItem& c = MakeItem({});
    b.dependsOn = {&a};
    c.dependsOn = {&b};
    for (MovingItem* item : {&a, &b, &c}) item->isStopped = false;
    StepFrames(1);  // starts: the dependants subscribe
    a.StopMoving();
    EXPECT_TRUE(b.isStopped);
    EXPECT_TRUE(c.isStopped);

    for (MovingItem* item : {&a, &b, &c}) item->StartMoving();
    a.StopMoving();
    EXPECT_FALSE(b.isStopped) << "dependants are notified once only";

    b.isStoppable = false;
    b.StopMoving();
    EXPECT_FALSE(b.isStopped);
}

TEST_F(MovingItemTest, FixPathUndoesTheTestShift) {
    MovingItem& item = MakeItem({});
    item.MovePath = {{-195, 0, 3}, {-190, 0, 5}};
    item.FixPath();
    EXPECT_EQ(item.MovePath[0], Vector3(5, 0, 3));
    EXPECT_EQ(item.MovePath[1], Vector3(10, 0, 5));
}

}  // namespace
