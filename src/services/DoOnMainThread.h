#pragma once
// DoOnMainThread: the main-thread queue. Code on any thread queues a task; the component drains the
// queue every frame on the main thread, running the tasks one at a time, in the order they were
// queued, outside the lock.
//
//   // on a worker thread:
//   Tandrel::Utils::DoOnMainThread::QueueOnMainThread([] { hole::Settings::SetInt("k", 1); });
//
// Threads: the queue is a class-wide structure reached without any scene lookup, so a worker never
// touches a scene object or a component handle to queue work. Its mutex is held for one enqueue or
// one dequeue only. The start-up manager creates the component on the main thread before any
// service starts; the component survives scene loads.

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "services/SingletonMono.h"

namespace Tandrel::Utils {

// The queue shared by the whole program, with its lock and a count that the drain reads without the
// lock (written only under it).
struct MainThreadTaskQueue {
    std::mutex lock;
    std::deque<std::function<void()>> items;
    std::atomic<std::size_t> count{0};
};

class DoOnMainThread : public SingletonMono<DoOnMainThread> {
public:
    using Action = std::function<void()>;

    // The program's queue. Never destroyed: a worker may still queue while the program exits.
    static inline MainThreadTaskQueue& tasks = *new MainThreadTaskQueue();

    // --- Queueing (any thread) -------------------------------------------------------------
    // Appends `task` under the queue's lock. An empty task is not queued.
    static void QueueOnMainThread(Action task);
    // Tasks waiting to run.
    static std::size_t PendingCount() { return tasks.count.load(std::memory_order_acquire); }
    // Drops every waiting task without running it (tests and shutdown, after the workers are idle);
    // returns how many were dropped.
    static std::size_t DiscardTasks();

    // --- Draining (main thread) ------------------------------------------------------------
    // Runs tasks until the queue is empty, tasks queued meanwhile included. A task that throws ends
    // the pass (the frame's hook boundary logs it); the rest run in the next pass.
    static void HandleTasks();
    // Does nothing.
    void Initial() {}
    // The end of the run: one last pass over the queue, tasks queued meanwhile included, running at
    // most `limit` tasks (a task that keeps queueing cannot hold the exit). A task that throws is
    // logged and the pass goes on. What is left is logged (warning) and stays queued; returns its
    // count.
    static std::size_t DrainAtExit(std::size_t limit = DefaultExitDrainLimit);
    static constexpr std::size_t DefaultExitDrainLimit = 10000;

    // --- Engine hooks ----------------------------------------------------------------------
    // First activation: the host object survives scene loads.
    void Start() override;
    // Every frame: HandleTasks().
    void Update() override;
};

}  // namespace Tandrel::Utils
