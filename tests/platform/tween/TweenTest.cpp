/*
 * Runs tweens through a real Engine frame by frame and checks on which frame they finish, what
 * they write and which callbacks run. A tween is created through the static Tween calls,
 * configured through the TweenHandle they return, and advanced by the TweenSystem, which has to be
 * added to the engine first. In a frame the value is set, then OnUpdate runs, and on the last
 * frame OnComplete follows. Engine::Step counts as 1/60 s throughout, so a length of 0.5 s means
 * 30 steps. The log's recent entries are shared state, cleared before each test that reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace hole;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The tests' lambdas capture locals of the test body by reference, and those die before the engine
// member does, so frames may only be run inside the body.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        Log::SetEchoToStderr(false);
        Log::ClearRecent();
        engine.AddSystem(std::make_unique<TweenSystem>());
        obj = engine.CreateObject("x");
    }
    ~TweenTest() override { Log::SetEchoToStderr(true); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step();
    }
    // Steps until `done` turns true; returns the frame it turned true on (or -1 after `limit`).
    template <class F>
    int FramesUntil(F done, int limit = 1000) {
        // Counts from 1 and tests the condition after each step, so a result of 120 means that
        // exactly 120 frames were run from the call.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Step();
            if (done()) return frame;
        }
        return -1;
    }

    Engine engine;
    SceneObject* obj = nullptr;
};

// A component that starts a tween from its first Update.
class StartsTweenInUpdate : public Component {
public:
    void Update() override {
        // Update runs every frame, so the flag keeps this to one tween. A test can also set the
        // flag beforehand to get a component that starts none.
        if (started) return;
        started = true;
        Tween::Delay(gameObject(), 1.0f).OnComplete([this] { completedOnFrame = Time::frameCount(); });
    }
    bool started = false;
    int completedOnFrame = 0;
};

}  // namespace

// --- timing ---------------------------------------------------------------------------------------

TEST_F(TweenTest, CompletesOnTheFrameThatReachesItsLength) {
    struct Case {
        float seconds;
        float frameTime;
        int frames;
    };
    // Float frame times sum to a hair above (1/60) or below (0.02) the length; both must land exactly.
    const Case cases[] = {{1.0f, kFrame, 60},  {0.6f, kFrame, 36}, {1.0f, 0.02f, 50}, {2.2f, kFrame, 132},
                          {0.25f, kFrame, 15}, {0.01f, kFrame, 1}, {0.0f, kFrame, 1}, {100.0f, 0.02f, 5000}};
    for (const Case& c : cases) {
        // The previous case left x at 3. Without the reset the next move would start on its end
        // value and the check for x below 3 would fail.
        obj->transform().SetPosition({0.0f, 0.0f, 0.0f});
        int completedOn = 0;
        Tween::Move(*obj, {3.0f, 0.0f, 0.0f}, c.seconds).OnComplete([&] {
            completedOn = Time::frameCount();
        });
        const int startFrame = Time::frameCount();
        // Stops one frame short. For 0.6 s at 1/60 that is 35 frames with no completion, and the
        // 36th must complete the tween. Lengths shorter than a frame, zero included, take one
        // frame, so nothing is run here for them.
        for (int i = 0; i < c.frames - 1; ++i) engine.Frame(c.frameTime);
        EXPECT_EQ(completedOn, 0) << c.seconds << " s at " << c.frameTime;
        if (c.frames > 1) {
            EXPECT_LT(obj->transform().position().x, 3.0f);
        }
        engine.Frame(c.frameTime);
        EXPECT_EQ(completedOn, startFrame + c.frames) << c.seconds << " s at " << c.frameTime;
        EXPECT_EQ(obj->transform().position().x, 3.0f);  // the end value exactly
        EXPECT_EQ(Tween::Count(), 0);
    }
}

// After 30 of 60 frames progress is 0.5: OutQuad gives 1 - 0.5 * 0.5 = 0.75, Linear gives 0.5.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndSetEaseChangesIt) {
    float eased = -1.0f, linear = -1.0f;
    Tween::Value(*obj, 0.0f, 1.0f, 1.0f, [&](float v) { eased = v; });
    Tween::Value(*obj, 0.0f, 1.0f, 1.0f, [&](float v) { linear = v; }).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(eased, 0.75f, 1e-5f);
    EXPECT_NEAR(linear, 0.5f, 1e-5f);
}

TEST_F(TweenTest, NeverAdvancesInTheFrameItStarted) {
    auto* starter = obj->AddComponent<StartsTweenInUpdate>();
    // Frames 2 to 61 make up the 60 frames of the delay. If the starting frame counted too,
    // completion would fall on frame 60.
    Step(100);
    // Started in frame 1's Update, it runs from frame 2 and completes one second later.
    EXPECT_EQ(starter->completedOnFrame, 61);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
    obj->transform().SetPosition({5.0f, 0.0f, 0.0f});
    // The delay takes frames 1 to 30 and the move frames 31 to 60. Frame 45 is halfway through the
    // move, so a start value read after the delay gives 10 / 2 = 5, while one read at creation
    // would give 2.5.
    Tween::MoveX(*obj, 0.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(10);
    EXPECT_EQ(obj->transform().position().x, 5.0f);  // waiting out the delay
    obj->transform().SetPosition({10.0f, 0.0f, 0.0f});
    Step(35);  // 0.25 s past the delay
    EXPECT_NEAR(obj->transform().position().x, 5.0f, 1e-4f);
    Step(14);
    EXPECT_GT(obj->transform().position().x, 0.0f);
    Step(1);  // frame 60: half a second of delay and half a second of tween
    EXPECT_EQ(obj->transform().position().x, 0.0f);
    EXPECT_FALSE(Tween::IsTweening(*obj));
}

TEST_F(TweenTest, DelayTweenOnlyCompletes) {
    obj->transform().SetPosition({1.0f, 2.0f, 3.0f});
    bool done = false;
    Tween::Delay(*obj, 2.0f).OnComplete([&] { done = true; });
    EXPECT_EQ(FramesUntil([&] { return done; }), 120);
    EXPECT_EQ(obj->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
}

// --- transforms -----------------------------------------------------------------------------------

TEST_F(TweenTest, PerAxisMovesLeaveTheOtherAxes) {
    // Three tweens write to one position, so each has to change its own axis and keep what the
    // others wrote. At frame 36 y is at 0.4 of its time, eased to 0.64: 2 - 7 * 0.64 = -2.48. It
    // arrives at frame 90.
    obj->transform().SetPosition({1.0f, 2.0f, 3.0f});
    // Sinking into the hole: x and z over 0.6 s, y over 1.5 s, all at once.
    Tween::MoveX(*obj, 10.0f, 0.6f);
    Tween::MoveZ(*obj, -4.0f, 0.6f);
    Tween::MoveY(*obj, -5.0f, 1.5f);
    Step(36);
    EXPECT_EQ(obj->transform().position().x, 10.0f);
    EXPECT_EQ(obj->transform().position().z, -4.0f);
    EXPECT_GT(obj->transform().position().y, -5.0f);
    Step(54);
    EXPECT_EQ(obj->transform().position(), Vector3(10.0f, -5.0f, -4.0f));
}

TEST_F(TweenTest, MoveWorksInWorldAndMoveLocalUnderTheParent) {
    SceneObject* parent = engine.CreateObject("parent");
    // With the parent at x = 100, a world x of 1 means a local x of -99, so the two kinds of move
    // cannot be mistaken for each other. The world result is compared with a tolerance because it
    // passes through the parent's transform, the local one exactly.
    parent->transform().SetPosition({100.0f, 0.0f, 0.0f});
    SceneObject* child = engine.CreateObject("child", &parent->transform());
    SceneObject* other = engine.CreateObject("other", &parent->transform());
    Tween::Move(*child, {1.0f, 2.0f, 3.0f}, 0.5f);
    Tween::MoveLocal(*other, {1.0f, 2.0f, 3.0f}, 0.5f);
    Step(30);
    EXPECT_NEAR(Vector3::Distance(child->transform().position(), {1.0f, 2.0f, 3.0f}), 0.0f, 1e-4f);
    EXPECT_EQ(other->transform().localPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(TweenTest, ScaleTweens) {
    obj->transform().SetLocalScale({2.0f, 3.0f, 4.0f});
    Tween::ScaleX(*obj, 0.0f, 0.5f).SetEase(Ease::Linear);
    // Halfway from 2 to 0 gives 1, which shows that the start comes from the object's present
    // scale and not from 1.
    Step(15);
    EXPECT_NEAR(obj->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(obj->transform().localScale().y, 3.0f);
    Step(15);
    EXPECT_EQ(obj->transform().localScale(), Vector3(0.0f, 3.0f, 4.0f));

    Tween::Scale(*obj, 1.5f, 0.25f);
    Step(15);
    EXPECT_EQ(obj->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));
    // 0.01 s is less than one frame, so a single step must already set the end value.
    Tween::Scale(*obj, Vector3(1.0f, 0.85f, 1.0f), 0.01f);
    Step(1);
    EXPECT_EQ(obj->transform().localScale(), Vector3(1.0f, 0.85f, 1.0f));
}

TEST_F(TweenTest, RotateTakesTheShortWayRound) {
    obj->transform().SetEulerAngles({0.0f, 350.0f, 0.0f});
    Tween::Rotate(*obj, {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Step(30);
    // Halfway through a 20-degree turn across 0, not a 340-degree turn the long way.
    const Vector3 forward = obj->transform().forward();
    // The turn runs from 350 to 370 degrees, so halfway is 360, facing +z. The long way round
    // would be at 180 by now, with z at -1. The direction is compared because 0 and 360 are
    // equally good angles.
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    Step(30);
    EXPECT_NEAR(obj->transform().eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, SnappingRoundsTheValuesBetweenTheEnds) {
    Tween::MoveX(*obj, 10.5f, 1.0f).SetEase(Ease::Linear).SetSnapping(true);
    Step(7);  // 7/60 of 10.5 = 1.225
    EXPECT_EQ(obj->transform().position().x, 1.0f);
    // The final value is not rounded: snapping it would leave x on a whole number instead of 10.5.
    Step(53);
    EXPECT_EQ(obj->transform().position().x, 10.5f);
}

TEST_F(TweenTest, ValueTweensOfColoursAndVectors) {
    Color colour;
    Vector2 anchored;
    Tween::Value(*obj, Color(0.0f, 0.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 0.0f, 0.5f), 0.3f,
                 [&](Color c) { colour = c; });
    Tween::Value(*obj, Vector2(0.0f, 30.0f), Vector2(0.0f, 0.0f), 0.5f, [&](Vector2 v) {
        anchored = v;
    }).SetEase(Ease::Linear);
    // The vector is at half of its 30 frames, so 30 falls to 15. The colour is at 15 of 18 frames,
    // where OutQuad gives about 0.97 and alpha about 0.486, still short of 0.5.
    Step(15);
    EXPECT_NEAR(anchored.y, 15.0f, 1e-4f);
    EXPECT_GT(colour.a, 0.0f);
    EXPECT_LT(colour.a, 0.5f);
    Step(3);
    EXPECT_EQ(colour, Color(0.0f, 0.0f, 0.0f, 0.5f));
    Step(12);
    EXPECT_EQ(anchored, Vector2(0.0f, 0.0f));

    // A getter-based tween starts from the value current when it starts.
    float alpha = 0.8f;
    // Getter and setter share one variable, so the getter must supply the start value once. 15 of
    // 30 frames then give 0.8 / 2 = 0.4; reading it again every frame would let the start drift.
    Tween::To(
        *obj, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 0.5f)
        .SetEase(Ease::Linear);
    Step(15);
    EXPECT_NEAR(alpha, 0.4f, 1e-5f);
}

// --- destruction and killing --------------------------------------------------------------------

TEST_F(TweenTest, TweenOfADestroyedObjectDiesSilently) {
    // Runs once with Destroy and once with DestroyImmediate. In both cases the count must be zero
    // straight after the call, before another frame runs, and the remaining half of the move must
    // call nothing.
    for (bool immediate : {false, true}) {
        SceneObject* target = engine.CreateObject("doomed");
        int completions = 0;
        int updatesAfterDestroy = 0;
        bool destroyed = false;
        Tween::Move(*target, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; }).OnUpdate([&] {
            updatesAfterDestroy += destroyed ? 1 : 0;
        });
        Step(30);
        destroyed = true;
        if (immediate) {
            engine.DestroyImmediate(target);
        } else {
            engine.Destroy(target);
        }
        EXPECT_EQ(Tween::Count(), 0) << "immediate " << immediate;
        Step(60);
        EXPECT_EQ(completions, 0) << "immediate " << immediate;
        EXPECT_EQ(updatesAfterDestroy, 0) << "immediate " << immediate;
    }
}

TEST_F(TweenTest, DestroyingTheTargetOnTheLastFrameSkipsTheCompletion) {
    bool completed = false;
    // The exact comparison with 1.0f works because the last frame sets the end value itself and
    // not a computed one near it. The target must be checked again between OnUpdate and
    // OnComplete.
    Tween::Move(*obj, {1.0f, 0.0f, 0.0f}, 0.5f)
        .OnUpdate([&] {
            // The last frame: the end value is set, the completion has not run yet.
            if (obj->transform().position().x == 1.0f) engine.Destroy(obj);
        })
        .OnComplete([&] { completed = true; });
    Step(40);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ImmediateDestructionInsideACallbackOfAnotherTween) {
    SceneObject* victim = engine.CreateObject("victim");
    bool victimCompleted = false;
    // Both tweens fall due on frame 30. The test relies on the one created first running first:
    // its completion destroys the victim in the middle of the tween pass, and the pass must then
    // skip the victim's tween, whose object is gone.
    Tween::Delay(*obj, 0.5f).OnComplete([&] { engine.DestroyImmediate(victim); });
    Tween::Move(*victim, {1.0f, 1.0f, 1.0f}, 0.5f).OnComplete([&] { victimCompleted = true; });
    Step(60);
    EXPECT_FALSE(victimCompleted);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, KillWithoutCompleting) {
    bool completed = false;
    TweenHandle handle =
        Tween::MoveX(*obj, 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Tween::Scale(*obj, 3.0f, 1.0f);
    Step(15);
    EXPECT_TRUE(Tween::IsTweening(*obj));
    // Kill returns how many tweens it stopped, here the move and the scale. The move was 15 of 60
    // frames along, so x stays at 4 / 4 = 1.
    EXPECT_EQ(Tween::Kill(*obj), 2);
    const Vector3 stoppedAt = obj->transform().position();
    EXPECT_NEAR(stoppedAt.x, 1.0f, 1e-4f);
    Step(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(obj->transform().position(), stoppedAt);
    EXPECT_FALSE(Tween::IsTweening(*obj));
    EXPECT_FALSE(handle.IsActive());
    // Empty and inactive are different states: a handle whose tween has ended is inactive but not
    // empty, while one whose tween could not be created is empty from the start.
    EXPECT_FALSE(handle.IsEmpty());
    // A handle of a killed tween is harmless.
    handle.SetEase(Ease::OutBounce).SetDelay(1.0f).OnComplete([&] { completed = true; }).Kill(true);
    Step(1);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillOnlyTouchesTheGivenObject) {
    SceneObject* other = engine.CreateObject("other");
    Tween::MoveX(*obj, 1.0f, 1.0f);
    Tween::MoveX(*other, 1.0f, 1.0f);
    // The returned counts show the scope: one tween for this object, then one left for KillAll to
    // stop.
    EXPECT_EQ(Tween::Kill(*obj), 1);
    EXPECT_TRUE(Tween::IsTweening(*other));
    EXPECT_EQ(Tween::Count(), 1);
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    int completions = 0;
    obj->transform().SetPosition({1.0f, 1.0f, 1.0f});
    Tween::MoveX(*obj, 4.0f, 1.0f).OnComplete([&] { ++completions; });
    // Not started yet: the start value is read, then the end value set.
    Tween::ScaleX(*obj, 2.0f, 1.0f).SetDelay(5.0f);
    Step(10);
    // Both tweens count as killed, the delayed one included. Completing must also remove them, or
    // the 120 frames below would run the callback a second time.
    EXPECT_EQ(Tween::Kill(*obj, true), 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(obj->transform().position(), Vector3(4.0f, 1.0f, 1.0f));
    EXPECT_EQ(obj->transform().localScale(), Vector3(2.0f, 1.0f, 1.0f));
    Step(120);
    EXPECT_EQ(completions, 1);

    // An even number of ping-pong cycles ends where it began.
    float value = -1.0f;
    // After 10 frames the value is on its way up in the first cycle. Completing must take the
    // whole loop count into account: two yoyo cycles end at 0, where jumping to the end of the
    // present cycle would give 1.
    Tween::Value(*obj, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetLoops(2, LoopType::Yoyo);
    Step(10);
    // Killed through its handle before it has had a single frame. Only this tween goes; the yoyo
    // tween is left for the Kill on the object below.
    TweenHandle handle = Tween::Value(*obj, 0.0f, 1.0f, 1.0f, [](float) {});
    handle.Kill(true);
    EXPECT_FALSE(handle.IsActive());
    Tween::Kill(*obj, true);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsComponent) {
    auto* owner = obj->AddComponent<StartsTweenInUpdate>();
    owner->started = true;  // no tween of its own
    bool completed = false;
    TweenHandle handle = Tween::Delay(*obj, 0.5f).SetLink(*owner).OnComplete([&] { completed = true; });
    Step(10);
    // Only the component is destroyed. The tween's target lives on, so it is the link alone that
    // has to end the tween.
    engine.Destroy(owner);
    EXPECT_FALSE(handle.IsActive());
    Step(60);
    EXPECT_FALSE(completed);
}

// --- callbacks ------------------------------------------------------------------------------------

TEST_F(TweenTest, TweenStartedInsideAnotherCompletionRuns) {
    int secondCompletedOn = 0;
    Tween::MoveX(*obj, 1.0f, 0.5f).OnComplete([&] {
        // Started during frame 30's tween pass: it runs from frame 31.
        Tween::MoveX(*obj, 2.0f, 0.5f).OnComplete([&] { secondCompletedOn = Time::frameCount(); });
    });
    // The second move exists after frame 30 but has not advanced, so x is still the first move's
    // end value. It uses frames 31 to 60 and completes on 60.
    Step(30);
    EXPECT_EQ(obj->transform().position().x, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(*obj));
    Step(40);
    EXPECT_EQ(secondCompletedOn, 60);
    EXPECT_EQ(obj->transform().position().x, 2.0f);
}

TEST_F(TweenTest, CallbackChainRestartsItself) {
    // The tutorial hand's shape: each step's completion starts the next, forever.
    int cycles = 0;
    // The lambda refers to press by reference, so the variable has to outlive every frame that may
    // call it. Shrinking and growing take 30 frames each, so 300 frames allow five rounds and the
    // check for four leaves some slack.
    std::function<void()> press = [&] {
        ++cycles;
        Tween::Scale(*obj, 0.0f, 0.5f).OnComplete([&] { Tween::Scale(*obj, 1.0f, 0.5f).OnComplete(press); });
    };
    press();
    Step(300);
    EXPECT_GE(cycles, 4);
    // One running tween, however many rounds have passed: finished ones are removed and do not
    // pile up. Destroying the object is what breaks the chain.
    EXPECT_EQ(Tween::Count(), 1);
    engine.Destroy(obj);
    Step(120);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, ExceptionInOnCompleteIsLoggedAndTheFrameGoesOn) {
    bool otherCompleted = false;
    // Both delays complete on frame 30. The exception must be caught around the single callback,
    // or it would end the pass before the other tween completes. The tween that threw is still
    // removed.
    Tween::Delay(*obj, 0.5f).OnComplete([] { throw std::runtime_error("boom in completion"); });
    Tween::Delay(*obj, 0.5f).OnComplete([&] { otherCompleted = true; });
    Step(30);
    EXPECT_TRUE(Log::RecentContains("boom in completion", LogChannel::Error));
    EXPECT_TRUE(Log::RecentContains("OnComplete on 'x'", LogChannel::Error));
    EXPECT_TRUE(otherCompleted);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, ExceptionInOnUpdateIsLoggedAndTheTweenGoesOn) {
    bool completed = false;
    Tween::Delay(*obj, 0.25f).OnUpdate([] { throw std::runtime_error("boom in update"); }).OnComplete([&] {
        completed = true;
    });
    Step(15);
    // 0.25 s is 15 frames, and OnUpdate runs and throws on each of them, the last one included,
    // without keeping OnComplete from running.
    EXPECT_EQ(Log::CountRecent("boom in update", LogChannel::Error), 15u);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, ExceptionInASetterStopsThatTweenWithoutCompleting) {
    bool completed = false;
    // With OutQuad the value first passes 0.5 on frame 9 of 30: progress 0.3 gives 1 - 0.49 =
    // 0.51. A throwing setter ends the tween there, so the error is logged once, unlike a throwing
    // OnUpdate, which is logged on every frame.
    Tween::Value(*obj, 0.0f, 1.0f, 0.5f, [](float v) {
        if (v > 0.5f) throw std::runtime_error("bad setter");
    }).OnComplete([&] { completed = true; });
    Step(60);
    EXPECT_EQ(Log::CountRecent("bad setter", LogChannel::Error), 1u);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::Count(), 0);
}

// --- delays and loops -----------------------------------------------------------------------------

TEST_F(TweenTest, RestartLoops) {
    float value = -1.0f;
    int completedOn = 0;
    Tween::Value(*obj, 0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnComplete([&] { completedOn = Time::frameCount(); });
    // A cycle is 30 frames. Frame 45 is 15 into the second, and frame 65 is 5 into the third,
    // hence 5/30. OnComplete waits for the end of the last cycle on frame 90 and does not run
    // between cycles.
    Step(45);  // halfway through the second cycle
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Step(20);  // just into the third
    EXPECT_NEAR(value, 5.0f / 30.0f, 1e-4f);
    EXPECT_EQ(completedOn, 0);
    Step(30);
    EXPECT_EQ(completedOn, 90);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, YoyoLoopsPlayBackwards) {
    float value = -1.0f;
    int completedOn = 0;
    Tween::Value(*obj, 0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { completedOn = Time::frameCount(); });
    // The first 30 frames go up to 1, and 10 of the 30 coming back leave 1 - 10/30 = 20/30. The
    // second cycle ends where the first began, so the final value is 0.
    Step(40);
    EXPECT_NEAR(value, 20.0f / 30.0f, 1e-4f);  // on the way back
    Step(20);
    EXPECT_EQ(completedOn, 60);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    bool completed = false;
    float value = 0.0f;
    TweenHandle handle = Tween::Value(*obj, 0.0f, 1.0f, 0.1f, [&](float v) { value = v; })
                             .SetLoops(-1, LoopType::Yoyo)
                             .OnComplete([&] { completed = true; });
    // A cycle is 6 frames, so this runs 100 of them. A loop count of -1 means no end: the tween
    // stays active until it is killed or its object is destroyed.
    Step(600);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
    handle.Kill();
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(Tween::Count(), 0);
    // A cycle of no length loops once a frame rather than spinning.
    int updates = 0;
    Tween::Delay(*obj, 0.0f).SetLoops(-1).OnUpdate([&] { ++updates; });
    Step(5);
    EXPECT_EQ(updates, 5);
}

// --- setup errors ---------------------------------------------------------------------------------

TEST_F(TweenTest, BadLengthsCountAsZeroWithAWarning) {
    bool completed = false;
    // NaN compares false with everything, so a tween that kept it as its length might never be
    // seen to finish. The warning is logged at creation, and the delay then completes on the first
    // frame as one of zero length does.
    Tween::Delay(*obj, std::nanf("")).OnComplete([&] { completed = true; });
    EXPECT_TRUE(Log::RecentContains("not a number", LogChannel::Warning));
    Step(1);
    EXPECT_TRUE(completed);
}

// A plain TEST, because the TweenTest fixture would add the system whose absence is checked here.
TEST(TweenWithoutSystem, StartLogsAndReturnsAnEmptyHandle) {
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
    {
        Engine engine;
        SceneObject* obj = engine.CreateObject("lonely");
        // SetEase is called on the empty handle on purpose: chained setters must do nothing on it,
        // so callers need not check the handle first.
        TweenHandle handle = Tween::Move(*obj, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
        EXPECT_TRUE(handle.IsEmpty());
        EXPECT_FALSE(handle.IsActive());
        EXPECT_TRUE(Log::RecentContains("no TweenSystem", LogChannel::Error));
        EXPECT_EQ(Tween::Count(), 0);
        engine.Step();
        EXPECT_EQ(obj->transform().position().x, 0.0f);
    }
    Log::SetEchoToStderr(true);
}
