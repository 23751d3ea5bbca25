#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

// Counts the physics steps of each frame and keeps the frame time its Update saw.
class StepCounter : public Component {
public:
    int steps = 0;
    float seenDeltaTime = -1.0f;
    void FixedUpdate() override { ++steps; }
    void Update() override { seenDeltaTime = Time::deltaTime(); }
};

class FrameTimeCap : public test::EngineFixture {
protected:
    // A fresh engine, so no physics time is left over from an earlier frame.
    StepCounter& Fresh() {
        engine.reset();
        engine = std::make_unique<Engine>();
        StepCounter* counter = engine->CreateObject("counter")->AddComponent<StepCounter>();
        engine->Frame(0.0f);  // its Start runs
        return *counter;
    }
};

// A long stall (a breakpoint, a phone call, a slow load) must not become one huge step of game time
// nor an avalanche of physics steps.
TEST_F(FrameTimeCap, ALongFrameCountsAsAThirdOfASecondWithItsPhysicsStepsBounded) {
    const float cap = engine->config().maximumDeltaTime;
    ASSERT_FLOAT_EQ(cap, 1.0f / 3.0f);
    struct Case {
        float frameTime;
        float expectedDelta;
        int expectedSteps;  // 0.02 s each; a third of a second holds 16 of them
    };
    const Case cases[] = {
        {0.1f, 0.1f, 5},
        {cap, cap, 16},
        {5.0f, cap, 16},
        {1e9f, cap, 16},
        {std::numeric_limits<float>::infinity(), cap, 16},
        {-1.0f, 0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameTime);
        StepCounter& counter = Fresh();
        const double before = Time::timeAsDouble();
        engine->Frame(c.frameTime);
        EXPECT_FLOAT_EQ(counter.seenDeltaTime, c.expectedDelta);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.expectedDelta);
        EXPECT_NEAR(Time::timeAsDouble() - before, c.expectedDelta, 1e-6);
        EXPECT_EQ(counter.steps, c.expectedSteps);
    }
}

}  // namespace
