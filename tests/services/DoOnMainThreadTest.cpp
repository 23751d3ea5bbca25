/*
 * Exercises the queue that carries work from other threads to the main thread. Tasks go in through
 * QueueOnMainThread and run in order when HandleTasks is called, either directly or by stepping an
 * engine that holds the queue's object. The queue is static and outlives a test, so leftovers
 * matter. The last test uses no engine and drains by hand while real threads fill the queue.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/assets/SceneFile.h"
#include "services/DoOnMainThread.h"
#include "ServiceSceneFixture.h"

namespace {

using Tandrel::Utils::DoOnMainThread;

class MainThreadQueue : public servicetest::ServiceSceneFixture {};

// The first task adds 3 while 2 is already waiting, so 3 goes behind it. The pass goes on until
// the queue is empty, so the order is 1, 2, 3 with nothing left over.
TEST_F(MainThreadQueue, ATaskQueuedByATaskRunsInTheSamePassAfterIt) {
    std::vector<int> ran;
    DoOnMainThread::QueueOnMainThread([&] {
        ran.push_back(1);
        DoOnMainThread::QueueOnMainThread([&] { ran.push_back(3); });
    });
    DoOnMainThread::QueueOnMainThread([&] { ran.push_back(2); });
    DoOnMainThread::HandleTasks();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(DoOnMainThread::PendingCount(), 0u);
    // An empty queue: the pass returns at once.
    DoOnMainThread::HandleTasks();
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(MainThreadQueue, ATaskThatThrowsEndsThePassAndTheRestRunNextFrame) {
    // Makes sure the queue's object exists, because here engine steps drain the queue and not a
    // direct call.
    DoOnMainThread::Instance();
    std::vector<int> ran;
    DoOnMainThread::QueueOnMainThread([&] { ran.push_back(1); });
    DoOnMainThread::QueueOnMainThread([] { throw std::runtime_error("task broke"); });
    DoOnMainThread::QueueOnMainThread([&] { ran.push_back(2); });
    engine->Step();
    // The exception ends the pass before the third task but does not escape from Step; it ends up
    // in the log.
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_TRUE(LogHas("task broke"));
    engine->Step();
    // The throwing task was taken off the queue and is not tried again, otherwise it would block
    // the tasks behind it in every frame.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(MainThreadQueue, TheQueuesObjectSurvivesASceneLoadAndKeepsDraining) {
    engine->scenes().SetBuildScenes({{"a", hole::SceneFile::FromText("a", R"({"objects": []})")},
                                     {"b", hole::SceneFile::FromText("b", R"({"objects": []})")}});
    std::string error;
    ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    DoOnMainThread* queue = DoOnMainThread::Instance();
    EXPECT_EQ(queue->gameObject().name(), "[@DoOnMainThread]");
    engine->Step();  // first activation
    engine->scenes().LoadScene(1);
    engine->Step();
    ASSERT_TRUE(DoOnMainThread::IsInstanceValid());
    // The same pointer shows that the object itself was kept, not replaced by a new one made on
    // demand.
    EXPECT_EQ(DoOnMainThread::Instance(), queue);
    bool ran = false;
    DoOnMainThread::QueueOnMainThread([&] { ran = true; });
    engine->Step();
    EXPECT_TRUE(ran);
}

// Four producers queue 10,000 tasks each while the main thread drains.
TEST(MainThreadQueueThreads, EveryTaskRunsOnceOnTheMainThreadInEachProducersOrder) {
    constexpr int Producers = 4;
    constexpr int PerProducer = 10000;
    // Drops tasks left by earlier tests, whose captured references would point to variables that
    // are gone.
    DoOnMainThread::DiscardTasks();
    const std::thread::id mainThread = std::this_thread::get_id();
    // Touched by the tasks only, so on the main thread only.
    std::array<std::vector<int>, Producers> seen;
    int offMainThread = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < Producers; ++p) {
        // The number p is copied into the thread because the loop goes on changing it after the
        // thread has started.
        producers.emplace_back([&, p] {
            for (int i = 0; i < PerProducer; ++i) {
                // p and i are copied, since a task may run long after the producer has moved on.
                // The vectors and counters are taken by reference, so the queue must be drained
                // before this function returns.
                DoOnMainThread::QueueOnMainThread([&, p, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    seen[static_cast<std::size_t>(p)].push_back(i);
                });
            }
            // Raised after the producer's last task is queued, so a count of 4 means that nothing
            // more will come.
            finished.fetch_add(1);
        });
    }
    while (finished.load() < Producers) DoOnMainThread::HandleTasks();
    for (std::thread& t : producers) t.join();
    // Tasks may have been queued after the loop's last pass had emptied the queue but before the
    // count reached 4. This pass picks them up.
    DoOnMainThread::HandleTasks();
    EXPECT_EQ(offMainThread, 0);
    for (int p = 0; p < Producers; ++p) {
        const std::vector<int>& got = seen[static_cast<std::size_t>(p)];
        // The right size together with got[i] == i at each place rules out lost, doubled and
        // reordered tasks. Order is promised within one producer, not between producers.
        ASSERT_EQ(got.size(), static_cast<std::size_t>(PerProducer)) << "producer " << p;
        for (int i = 0; i < PerProducer; ++i)
            ASSERT_EQ(got[static_cast<std::size_t>(i)], i) << "producer " << p;
    }
    EXPECT_EQ(DoOnMainThread::PendingCount(), 0u);
}

}  // namespace
