/*
 * Checks which objects hear trigger and collision events, how often and in what order. Recorders
 * write each event to the shared log, the world is stepped, and the tests then count exact lines
 * or pull out the sequence between two named objects. Kinematic bodies at a set speed make the
 * length of an overlap predictable. Further tests switch off, destroy or relayer objects during an
 * overlap, some of them from inside an event handler, and check who still hears the exit.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace hole::test {
namespace {

using TriggerEvents = PhysicsTest;

// The entries of `log` that name both objects, in order.
std::vector<std::string> Between(const std::vector<std::string>& log, const std::string& self,
                                 const std::string& other) {
    std::vector<std::string> kinds;
    for (const std::string& entry : log) {
        // The order of names matters: with "zone" and "visitor", "enter zone visitor" yields
        // "enter", while "enter visitor zone" is skipped. The leading space keeps "A" from
        // matching "sensorA".
        const std::string suffix = " " + self + " " + other;
        // The length is compared first because the subtraction below is unsigned and would wrap
        // round for an entry shorter than the suffix.
        if (entry.size() > suffix.size() &&
            entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0)
            kinds.push_back(entry.substr(0, entry.size() - suffix.size()));
    }
    return kinds;
}

// enter, then one or more stays, then exit: nothing else.
void ExpectOneVisit(const std::vector<std::string>& kinds, int stays, const std::string& what) {
    // A wrong count leaves this helper before front and back are read, but the calling test
    // carries on.
    ASSERT_EQ(static_cast<int>(kinds.size()), stays + 2) << what;
    EXPECT_EQ(kinds.front(), "enter") << what;
    EXPECT_EQ(kinds.back(), "exit") << what;
    // Written as i + 1 < size, which cannot wrap round the way size - 1 would on an empty list.
    for (std::size_t i = 1; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], "stay") << what;
}

TEST_F(TriggerEvents, BodyWithOneSolidAndTwoTriggerChildren) {
    SceneObject* car = Object("car", {-4.0f, 0.0f, 0.0f});
    // The car itself has no volume; those of its three children belong to this one body. Their
    // positions are given in world space.
    Rigidbody* carBody = AddBody(car, true);
    Record(car);
    SceneObject* hull = Object("hull", {-4.0f, 0.0f, 0.0f}, car);
    AddBox(hull);
    Record(hull);
    SceneObject* sensorA = Object("sensorA", {-4.0f, 0.0f, 2.0f}, car);
    AddBox(sensorA, Vector3::One(), true);
    Record(sensorA);
    SceneObject* sensorB = Object("sensorB", {-4.0f, 0.0f, -2.0f}, car);
    AddBox(sensorB, Vector3::One(), true);
    Record(sensorB);
    // Static markers on each trigger's lane only.
    SceneObject* markA = Object("markA", {0.0f, 0.0f, 2.0f});
    AddBox(markA);
    Record(markA);
    SceneObject* markB = Object("markB", {0.0f, 0.0f, -2.0f});
    AddBox(markB);
    Record(markB);
    // A free ball on sensorA's lane and a crate on the hull's.
    SceneObject* ball = Object("ball", {2.0f, 0.0f, 2.0f});
    ball->AddComponent<SphereCollider>();
    Rigidbody* ballBody = AddBody(ball, false, false);
    Record(ball);
    SceneObject* crate = Object("crate", {3.0f, 0.0f, 0.0f});
    AddBox(crate);
    AddBody(crate, false, false);
    Record(crate);

    // 100 steps at 0.1 take the car from x = -4 to 6. On the way the sensors pass the markers at
    // 0, sensorA passes the ball at 2, and the hull reaches the crate at 3.
    carBody->SetVelocity({5.0f, 0.0f, 0.0f});
    Step(100);

    EXPECT_EQ(Count("enter sensorA markA"), 1);
    EXPECT_EQ(Count("exit sensorA markA"), 1);
    EXPECT_EQ(Count("enter markA sensorA"), 1);
    EXPECT_EQ(Count("enter sensorB markB"), 1);
    EXPECT_EQ(Count("exit sensorB markB"), 1);
    EXPECT_TRUE(Between(log, "sensorA", "markB").empty());
    EXPECT_TRUE(Between(log, "sensorB", "markA").empty());
    EXPECT_TRUE(Between(log, "sensorA", "hull").empty());  // a trigger ignores its own body
    // The body's object hears its triggers too, each time naming the other volume.
    EXPECT_EQ(Count("enter car markA"), 1);
    EXPECT_EQ(Count("enter car markB"), 1);
    // The trigger passed through the ball without moving it.
    EXPECT_EQ(Count("enter sensorA ball"), 1);
    EXPECT_EQ(Count("exit sensorA ball"), 1);
    // Compared exactly, since with gravity off nothing but a push from the trigger could have
    // changed the ball.
    EXPECT_EQ(ballBody->velocity(), Vector3::Zero());
    EXPECT_EQ(ball->transform().position(), Vector3(2.0f, 0.0f, 2.0f));
    // The solid volume collided with the crate and shoved it.
    EXPECT_GE(Count("collide hull crate"), 1);
    EXPECT_GE(Count("collide car crate"), 1);
    EXPECT_GE(Count("collide crate hull"), 1);
    EXPECT_GT(crate->transform().position().x, 4.0f);
    EXPECT_EQ(Count("collide hull markA"), 0);
}

TEST_F(TriggerEvents, EnterOnceStayEachStepExitOnce) {
    // A body passing a static trigger, and a moving trigger passing a static volume.
    SceneObject* zone = Object("zone", Vector3::Zero());
    AddBox(zone, Vector3::One(), true);
    Record(zone);
    SceneObject* visitor = Object("visitor", {-3.0f, 0.0f, 0.0f});
    AddBox(visitor, {0.5f, 0.5f, 0.5f});
    AddBody(visitor, true)->SetVelocity({5.0f, 0.0f, 0.0f});
    Record(visitor);

    SceneObject* post = Object("post", {0.0f, 0.0f, 10.0f});
    AddBox(post, {0.5f, 0.5f, 0.5f});
    Record(post);
    SceneObject* scanner = Object("scanner", {-3.0f, 0.0f, 10.0f});
    AddBox(scanner, Vector3::One(), true);
    AddBody(scanner, true)->SetVelocity({5.0f, 0.0f, 0.0f});
    Record(scanner);

    // 60 steps at 0.1 carry both movers from x = -3 to 3, so each overlap begins and ends within
    // the run.
    Step(60);
    // Overlap lasts while |x| < 0.75: 15 steps at 0.1 a step, the first one an enter.
    const std::vector<std::string> zoneSide = Between(log, "zone", "visitor");
    ASSERT_FALSE(zoneSide.empty());
    // The number of stays is taken from the list itself, so this call checks only its shape; the
    // length is checked on the next line.
    ExpectOneVisit(zoneSide, static_cast<int>(zoneSide.size()) - 2, "static trigger");
    // 15 steps of overlap plus one exit make 16. The slack of 2 covers rounding and contact
    // margins at the two edges.
    EXPECT_NEAR(static_cast<double>(zoneSide.size()), 16.0, 2.0);
    EXPECT_EQ(Between(log, "visitor", "zone"), zoneSide);
    const std::vector<std::string> scannerSide = Between(log, "scanner", "post");
    ASSERT_FALSE(scannerSide.empty());
    ExpectOneVisit(scannerSide, static_cast<int>(scannerSide.size()) - 2, "moving trigger");
    // It makes no difference which side moves: the moving trigger must log as many events as the
    // static one.
    EXPECT_EQ(scannerSide.size(), zoneSide.size());
}

TEST_F(TriggerEvents, StaticTriggerAndStaticVolumeReportNothing) {
    SceneObject* zone = Object("zone", Vector3::Zero());
    AddBox(zone, Vector3::One(), true);
    Record(zone);
    // Neither object has a Rigidbody, so the pair reports nothing although the two overlap from
    // the start.
    AddBox(Object("rock", Vector3::Zero()));
    Step(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerEvents, SwitchingAVolumeOffInsideGivesAnExit) {
    struct Case {
        const char* name;
        void (*switchOff)(SceneObject* zone, SceneObject* visitor);
        // An object that is itself deactivated or destroyed does not hear the exit, only its
        // partner does. When just a volume is disabled, its object stays active and both sides
        // hear it.
        bool zoneHearsExit;
        bool visitorHearsExit;
    };
    const Case cases[] = {
        {"visitor volume disabled",
         [](SceneObject*, SceneObject* v) { v->GetComponent<BoxCollider>()->SetEnabled(false); }, true, true},
        {"visitor deactivated", [](SceneObject*, SceneObject* v) { v->SetActive(false); }, true, false},
        {"visitor destroyed", [](SceneObject*, SceneObject* v) { Destroy(v); }, true, false},
        {"trigger disabled",
         [](SceneObject* z, SceneObject*) { z->GetComponent<BoxCollider>()->SetEnabled(false); }, true, true},
        {"trigger destroyed", [](SceneObject* z, SceneObject*) { Destroy(z); }, false, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // Every case uses the same two names, so lines from the previous case would spoil the
        // counts.
        log.clear();
        SceneObject* zone = Object("zone", {x, 0.0f, 0.0f});
        AddBox(zone, {2.0f, 2.0f, 2.0f}, true);
        Record(zone);
        SceneObject* visitor = Object("visitor", {x, 0.0f, 0.0f});
        AddBox(visitor, {0.5f, 0.5f, 0.5f});
        AddBody(visitor, false, false);
        Record(visitor);
        // Three steps give one enter and two stays, and the count of stays must still be 2 after
        // the switch.
        Step(3);
        ASSERT_EQ(Count("enter zone visitor"), 1) << c.name;
        c.switchOff(zone, visitor);
        Step(3);
        EXPECT_EQ(Count("exit zone visitor"), c.zoneHearsExit ? 1 : 0) << c.name;
        EXPECT_EQ(Count("exit visitor zone"), c.visitorHearsExit ? 1 : 0) << c.name;
        EXPECT_EQ(Count("stay zone visitor"), 2) << c.name;  // the two steps before the switch
        // What earlier cases left behind stays in the world, so the next pair is built 10 units
        // away.
        x += 10.0f;
    }
}

TEST_F(TriggerEvents, ReenabledVolumeEntersAgainAfterItsExit) {
    SceneObject* zone = Object("zone", Vector3::Zero());
    AddBox(zone, {2.0f, 2.0f, 2.0f}, true);
    Record(zone);
    SceneObject* visitor = Object("visitor", Vector3::Zero());
    BoxCollider* box = AddBox(visitor, {0.5f, 0.5f, 0.5f});
    AddBody(visitor, false, false);
    Step(2);
    // Off and on again with no step between still breaks the overlap. The two earlier steps gave
    // enter and stay; the switch adds an exit, and the next step a new enter instead of another
    // stay.
    box->SetEnabled(false);
    box->SetEnabled(true);
    Step();
    const std::vector<std::string> expected = {"enter", "stay", "exit", "enter"};
    EXPECT_EQ(Between(log, "zone", "visitor"), expected);
}

TEST_F(TriggerEvents, DestroyingAndDeactivatingInsideAHandlerIsSafe) {
    SceneObject* zone = Object("zone", Vector3::Zero());
    AddBox(zone, {4.0f, 4.0f, 4.0f}, true);
    EventRecorder* recorder = Record(zone);
    std::vector<SceneObject*> visitors;
    for (int i = 0; i < 4; ++i) {
        std::string name = "v";
        name += std::to_string(i);
        // The four stand at x = -0.75, -0.25, 0.25 and 0.75, all inside the zone. At 0.3 wide and
        // 0.5 apart they do not touch each other.
        SceneObject* v = Object(name, {static_cast<float>(i) * 0.5f - 0.75f, 0.0f, 0.0f});
        AddBox(v, {0.3f, 0.3f, 0.3f});
        AddBody(v, false, false);
        Record(v);
        visitors.push_back(v);
    }
    // The first entry destroys its visitor and deactivates the next one, and destroys the last.
    int calls = 0;
    // The fixed indices 1 and 3 rely on v0 being reported first. Stays and exits are passed over,
    // so calls counts enters only.
    recorder->onEvent = [&](const char* kind, Collider& other) {
        if (std::string(kind) != "enter") return;
        ++calls;
        if (calls == 1) {
            Destroy(&other.gameObject());
            visitors[1]->SetActive(false);
            DestroyImmediate(visitors[3]);
        }
    };
    Step(3);
    EXPECT_EQ(calls, 2);  // v0 entered; v1 and v3 were gone before their turn; v2 entered
    EXPECT_EQ(Count("enter zone v0"), 1);
    EXPECT_EQ(Count("enter zone v2"), 1);
    EXPECT_EQ(Count("enter v0 zone"), 0);  // destroyed: it hears nothing more
    EXPECT_EQ(Count("exit zone v0"), 1);   // delivered as v0 was removed
    EXPECT_EQ(Count("exit zone v1"), 0);   // never entered, so it never leaves
    EXPECT_EQ(Count("exit zone v3"), 0);
    EXPECT_EQ(Count("stay zone v2"), 2);
    // Looked up by name, because the pointers kept in visitors for v0 and v3 must not be used once
    // those objects are destroyed.
    EXPECT_EQ(engine.Find("v0"), nullptr);
    EXPECT_EQ(engine.Find("v3"), nullptr);
    // Deactivating the other volume inside its enter gives its exit at once after.
    SceneObject* late = Object("late", {0.0f, 0.0f, 1.0f});
    AddBox(late, {0.3f, 0.3f, 0.3f});
    AddBody(late, false, false);
    recorder->onEvent = [&](const char* kind, Collider& other) {
        if (std::string(kind) == "enter") other.gameObject().SetActive(false);
    };
    // A single step has to deliver both the enter and the exit that the handler causes.
    Step();
    EXPECT_EQ(Count("enter zone late"), 1);
    EXPECT_EQ(Count("exit zone late"), 1);
    // The handler destroying the trigger itself is safe too.
    recorder->onEvent = [&](const char*, Collider&) { Destroy(zone); };
    visitors[1]->SetActive(true);
    Step(3);
    EXPECT_EQ(engine.Find("zone"), nullptr);
    // v2 was still inside, so it hears an exit when the trigger goes away.
    EXPECT_EQ(Count("exit v2 zone"), 1);
}

TEST_F(TriggerEvents, TriggerOverlappingOnePartOfACompoundNamesThatPart) {
    SceneObject* car = Object("car", {-3.0f, 0.0f, 0.0f});
    // 60 steps at 0.1 move the car from x = -3 to 3, right through the gate at 0.
    AddBody(car, true)->SetVelocity({5.0f, 0.0f, 0.0f});
    Record(car);
    AddBox(Object("left", {-3.0f, 0.0f, -2.0f}, car));
    AddBox(Object("right", {-3.0f, 0.0f, 2.0f}, car));
    SceneObject* gate = Object("gate", {0.0f, 0.0f, 2.0f});
    AddBox(gate, Vector3::One(), true);
    Record(gate);
    Step(60);
    // The gate is told of the child whose volume it met, not of the car that carries the body. The
    // left part runs 4 units away in z and never meets it.
    EXPECT_EQ(Count("enter gate right"), 1);
    EXPECT_EQ(Count("exit gate right"), 1);
    EXPECT_EQ(Count("enter gate left"), 0);
    EXPECT_EQ(Count("enter car gate"), 1);
}

TEST_F(TriggerEvents, TriggerEventsObeyTheLayerMatrixFromTheNextStep) {
    // Set on the shared layer table, which the fixture clears again when the test ends.
    PhysicsLayers::Project().IgnoreLayerCollision(8, 9);
    SceneObject* zone = Object("zone", Vector3::Zero());
    zone->SetLayer(8);
    AddBox(zone, {2.0f, 2.0f, 2.0f}, true);
    Record(zone);
    SceneObject* visitor = Object("visitor", Vector3::Zero());
    visitor->SetLayer(9);
    AddBox(visitor, {0.5f, 0.5f, 0.5f});
    AddBody(visitor, false, false);
    Step(3);
    EXPECT_TRUE(log.empty());
    // Nothing moves in this test: changing the layer alone makes the overlap count from the next
    // step, and changing it back ends it with an exit.
    visitor->SetLayer(10);
    Step();
    EXPECT_EQ(Count("enter zone visitor"), 1);
    visitor->SetLayer(9);
    Step();
    EXPECT_EQ(Count("exit zone visitor"), 1);
}

}  // namespace
}  // namespace hole::test
