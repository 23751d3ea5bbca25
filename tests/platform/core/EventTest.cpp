/*
 * Exercises Event, which keeps a list of callbacks and runs them on Invoke in the order they were
 * added. Callbacks are lambdas, named by the token Add returns, or an object with a member
 * function, named by that pair. The later tests bind components of a running engine, where Destroy
 * only marks an object and the memory goes when the frame ends; the event must skip such a
 * listener both between those moments and afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

// A plain object rather than a component. Its two members do the same thing, so a removal that
// compared only the object would show up as a missing call.
struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
    void Other() { ++calls; }
};

class Listener : public Component {
public:
    int calls = 0;
    // Calls of every listener, also of one that is gone.
    static inline int allCalls = 0;
    void Hit() {
        ++calls;
        ++allCalls;
    }
};

TEST(Event, ListenersRunInTheOrderTheyWereAdded) {
    Event<int> event;
    std::vector<int> order;
    event.Add([&](int v) { order.push_back(v * 1); });
    event.Add([&](int v) { order.push_back(v * 2); });
    event.Invoke(3);
    // Invoke(3) gives 3 * 1 and then 3 * 2; the reverse order would leave {6, 3}.
    EXPECT_EQ(order, (std::vector<int>{3, 6}));
}

TEST(Event, RemovingAListenerThatWasNeverAddedChangesNothing) {
    Event<> event;
    Counter a, b;
    event.Add(&a, &Counter::Hit);
    event.Remove(&b, &Counter::Hit);    // other object
    event.Remove(&a, &Counter::Other);  // other member
    event.Remove(ListenerToken{12345});
    event.Invoke();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(event.Count(), 1u);
    event.Remove(&a, &Counter::Hit);
    event.Invoke();
    EXPECT_EQ(a.calls, 1);
}

TEST(Event, AListenerThatRemovesItselfWhileTheEventRunsIsCalledOnce) {
    Event<> event;
    int calls = 0;
    int later = 0;
    // Captured by reference because Add returns the token only after the lambda has been built; by
    // the time it runs, self holds the real value.
    ListenerToken self = 0;
    self = event.Add([&] {
        ++calls;
        event.Remove(self);
        event.Add([&] { ++later; });  // added during the run: not part of this run
    });
    // The first run calls the listener, which removes itself and adds the second one; the next run
    // reaches only that one, so both counts end at 1.
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(later, 1);
}

TEST(Event, ExceptionInAListenerIsLoggedAndTheOthersStillRun) {
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
    Event<> event;
    int after = 0;
    event.Add([] { throw std::runtime_error("listener failed"); });
    event.Add([&] { ++after; });
    event.Invoke();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Log::RecentContains("listener failed", LogChannel::Error));
    Log::SetEchoToStderr(true);
}

class EventWithComponents : public test::EngineFixture {};

TEST_F(EventWithComponents, ListenerBoundToADestroyedComponentIsSkipped) {
    Event<> event;
    SceneObject* object = engine->CreateObject("listener");
    Listener* listener = object->AddComponent<Listener>();
    Listener* survivor = engine->CreateObject("survivor")->AddComponent<Listener>();
    event.Add(listener, &Listener::Hit);
    event.Add(survivor, &Listener::Hit);
    event.Invoke();
    EXPECT_EQ(listener->calls, 1);
    Destroy(object);
    StepFrames(1);
    // The destroyed listener's own counter can no longer be read, so the static one, reset here,
    // shows who was called.
    Listener::allCalls = 0;
    event.Invoke();  // must not touch the freed component
    EXPECT_EQ(survivor->calls, 2) << "the listeners after it still run";
    EXPECT_EQ(Listener::allCalls, 1) << "the freed one is not called";
}

TEST_F(EventWithComponents, AListenerIsNotCalledOnceItIsMarkedDestroyedWithinTheFrame) {
    struct Case {
        const char* name;
        bool wholeObject;
    };
    // Destroying the component alone must silence it but not its sibling, which still counts 1;
    // destroying the object silences both.
    for (const Case c : {Case{"component", false}, Case{"object", true}}) {
        SCOPED_TRACE(c.name);
        Event<> event;
        SceneObject* object = engine->CreateObject("listener");
        Listener* listener = object->AddComponent<Listener>();
        Listener* sibling = object->AddComponent<Listener>();
        event.Add(listener, &Listener::Hit);
        event.Add(sibling, &Listener::Hit);
        if (c.wholeObject)
            Destroy(object);
        else
            Destroy(listener);
        // Still in memory until the frame ends, but no longer a listener.
        event.Invoke();
        // Both counters are read before the next StepFrames, which frees whatever was marked.
        EXPECT_EQ(listener->calls, 0);
        EXPECT_EQ(sibling->calls, c.wholeObject ? 0 : 1);
        StepFrames(1);
        // In the component case the object is still alive and is removed here, before the next
        // case creates its own.
        if (!c.wholeObject) Destroy(object);
        StepFrames(1);
    }
}

}  // namespace
