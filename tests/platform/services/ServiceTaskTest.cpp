/*
 * Checks the task type that the service clients return: a TaskSource finishes a task once, with a
 * result, an error or a cancellation, and continuations then run on a worker thread. ContinueWith
 * returns a task for the continuation itself, which is what the tests wait on before they read
 * what it wrote. Locals captured by reference must outlive the continuations, so each test waits
 * before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/Log.h"
#include "platform/services/ServiceTask.h"

namespace hole {
namespace {

TEST(ServiceTaskThreads, ContinuationRunsOnAWorkerThreadNotTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    // One task finished before ContinueWith, one after: neither may run its continuation inline.
    for (const bool finishFirst : {true, false}) {
        TaskSource<int> source;
        if (finishFirst) source.SetResult(7);
        std::thread::id ranOn;
        int seen = 0;
        // The plain variables need no lock: the test reads them only after next has finished,
        // which is after the continuation wrote them.
        Task<> next = source.GetTask().ContinueWith([&](const Task<int>& task) {
            ranOn = std::this_thread::get_id();
            seen = task.Result();
        });
        if (!finishFirst) source.SetResult(7);
        ASSERT_TRUE(next.Wait());
        EXPECT_TRUE(next.IsCompletedSuccessfully());
        EXPECT_NE(ranOn, caller) << "finishFirst=" << finishFirst;
        EXPECT_EQ(seen, 7);
    }
}

TEST(ServiceTaskThreads, OutcomesAreSeenByTheContinuation) {
    // Completed means only that the task is over, so it is true in all three rows; the other two
    // flags tell how it ended.
    struct Case {
        const char* name;
        void (*finish)(TaskSource<int>&);
        bool completed, faulted, canceled;
    };
    const Case cases[] = {
        {"result", [](TaskSource<int>& s) { s.SetResult(1); }, true, false, false},
        {"fault", [](TaskSource<int>& s) { s.SetError("broken"); }, true, true, false},
        {"cancel", [](TaskSource<int>& s) { s.SetCanceled(); }, true, false, true},
    };
    for (const Case& c : cases) {
        TaskSource<int> source;
        std::atomic<bool> faulted{false}, canceled{false}, completed{false};
        Task<> next = source.GetTask().ContinueWith([&](const Task<int>& task) {
            faulted = task.IsFaulted();
            canceled = task.IsCanceled();
            completed = task.IsCompleted();
        });
        c.finish(source);
        ASSERT_TRUE(next.Wait()) << c.name;
        EXPECT_EQ(completed, c.completed) << c.name;
        EXPECT_EQ(faulted, c.faulted) << c.name;
        EXPECT_EQ(canceled, c.canceled) << c.name;
        // Only the first finish counts.
        EXPECT_FALSE(source.SetResult(2)) << c.name;
    }
}

TEST(ServiceTaskThreads, ResultOfAFaultedTaskThrowsItsError) {
    TaskSource<int> source;
    source.SetError("server unreachable");
    Task<int> task = source.GetTask();
    EXPECT_EQ(task.Error(), "server unreachable");
    EXPECT_THROW(task.Result(), ServiceError);
    TaskSource<int> running;
    EXPECT_FALSE(running.GetTask().IsCompleted());
    // Asking an unfinished task for its result throws at once and does not block until there is
    // one.
    EXPECT_THROW(running.GetTask().Result(), ServiceError);
}

TEST(ServiceTaskThreads, ThrowingContinuationFaultsTheNextTask) {
    // The exception does not escape on the worker. Its message becomes the error of the task that
    // ContinueWith returned.
    Task<> next =
        CompletedTask(NoResult{}).ContinueWith([](const Task<>&) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(next.Wait());
    EXPECT_TRUE(next.IsFaulted());
    EXPECT_EQ(next.Error(), "boom");
}

TEST(ServiceTaskThreads, ManyContinuationsFromManyThreadsAllRun) {
    TaskSource<> source;
    std::atomic<int> ran{0};
    std::vector<std::thread> adders;
    for (int t = 0; t < 4; ++t) {
        adders.emplace_back([&] {
            // Four threads add 50 continuations each, so 200 must run, whether they were added
            // before or after the result was set.
            for (int i = 0; i < 50; ++i) source.GetTask().ContinueWith([&](const Task<>&) { ++ran; });
        });
    }
    source.SetResult({});  // races with the adders on purpose: each continuation runs exactly once
    // Join before WaitIdle: while an adder is still running, the workers could fall idle and then
    // be given more work, which would still count into the local variable.
    for (auto& t : adders) t.join();
    ServiceWorkers::WaitIdle();
    EXPECT_EQ(ran.load(), 200);
}

TEST(ServiceTaskThreads, WaitIdleOnAWorkerIsRefusedInsteadOfDeadlocking) {
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
    std::atomic<bool> onWorker{false};
    Task<> next = CompletedTask(NoResult{}).ContinueWith([&](const Task<>&) {
        onWorker = ServiceWorkers::IsWorkerThread();
        // A worker that waited for all workers to be idle would be waiting for itself. The call
        // logs an error and returns, and that lets next finish.
        ServiceWorkers::WaitIdle();
    });
    ASSERT_TRUE(next.Wait());
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(ServiceWorkers::IsWorkerThread());
    EXPECT_TRUE(Log::RecentContains("WaitIdle called on a worker", LogChannel::Error));
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace hole
