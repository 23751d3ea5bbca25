/*
 * Checks when a component's coroutines run: the waiting steps push the current frame number into a
 * list, and the tests compare that list with the frames the fixture has stepped. Routines are
 * started through the component that owns them, so ending the owner must end them too. The
 * engine's routine count shows whether a stopped, orphaned or failed routine is really gone.
 */
#include <gtest/gtest.h>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

class Sequencer : public Component {
public:
    std::vector<int> frames;  // frame numbers at which each step ran
    bool flag = false;

    Routine WaitFrames() {
        frames.push_back(Time::frameCount());
        co_await NextFrame{};
        frames.push_back(Time::frameCount());
        // The argument counts frames: after the push in frame 2 this resumes in frame 4, and frame
        // 3 leaves no entry.
        co_await NextFrame{2};
        frames.push_back(Time::frameCount());
    }
    Routine WaitSeconds(float seconds) {
        co_await WaitForSeconds{seconds};
        frames.push_back(Time::frameCount());
    }
    Routine WaitFlag() {
        // The lambda reads the flag through this at each test, so a change made between frames is
        // seen at the next one.
        co_await WaitUntil{[this] { return flag; }};
        frames.push_back(Time::frameCount());
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

class Routines : public test::EngineFixture {
protected:
    Sequencer* seq = engine->CreateObject("seq")->AddComponent<Sequencer>();
};

TEST_F(Routines, RunToTheFirstWaitAtOnceThenResumeOnLaterFrames) {
    StepFrames(1);  // frame 1
    seq->StartRoutine(seq->WaitFrames());
    EXPECT_EQ(seq->frames, std::vector<int>{1});
    StepFrames(3);
    EXPECT_EQ(seq->frames, (std::vector<int>{1, 2, 4}));
}

TEST_F(Routines, WaitForSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
    seq->StartRoutine(seq->WaitSeconds(0.5f));
    StepFrames(40);
    // 0.5 s at 1/60 s a frame: the 30th frame reaches it.
    ASSERT_EQ(seq->frames.size(), 1u);
    EXPECT_EQ(seq->frames[0], 30);
}

TEST_F(Routines, WaitUntilTestsOncePerFrame) {
    seq->StartRoutine(seq->WaitFlag());
    StepFrames(5);
    EXPECT_TRUE(seq->frames.empty());
    seq->flag = true;
    StepFrames(1);
    // Five frames passed with the flag false, so the test in frame 6 is the first to succeed, and
    // the routine goes on in that same frame.
    EXPECT_EQ(seq->frames, std::vector<int>{6});
}

TEST_F(Routines, StopByHandleAndEndWithTheOwner) {
    RoutineHandle handle = seq->StartRoutine(seq->WaitFlag());
    seq->StopRoutine(handle);
    seq->flag = true;
    StepFrames(2);
    EXPECT_TRUE(seq->frames.empty());

    seq->flag = false;
    seq->StartRoutine(seq->WaitFlag());
    seq->gameObject().SetActive(false);
    seq->flag = true;
    StepFrames(2);
    // The flag is already true here, so a routine that had only been paused by the inactive object
    // would push a frame now.
    seq->gameObject().SetActive(true);
    StepFrames(2);
    EXPECT_TRUE(seq->frames.empty());
    EXPECT_EQ(engine->routines().Count(), 0u);

    seq->flag = false;
    seq->StartRoutine(seq->WaitFlag());
    Destroy(&seq->gameObject());
    StepFrames(2);
    EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
    seq->StartRoutine(seq->Throws());
    // The throw comes out of a resumed routine in the middle of a frame; it must be caught there,
    // or it would leave StepFrames and fail the test.
    StepFrames(3);
    EXPECT_TRUE(LogHas("routine failed"));
    EXPECT_EQ(engine->routines().Count(), 0u);
}

}  // namespace
