#pragma once
// The worker threads on which service clients run their asynchronous work and continuations.
//
// A small fixed pool, started by the first Post and kept for the whole run (it is never torn down, so a
// job still queued at exit cannot meet destroyed statics). Jobs never run on the thread that posted
// them unless that thread is itself a worker. Nothing here touches scene objects or settings: game
// code hands results to the main thread through its own queue.

#include <cstddef>
#include <functional>

namespace hole {

class ServiceWorkers {
public:
    // Number of worker threads in the pool.
    static constexpr std::size_t ThreadCount = 4;

    // Queues `job` to run on a worker thread. An exception escaping `job` is caught and logged.
    static void Post(std::function<void()> job);
    // Blocks until every job posted so far (and every job those post) has finished. Not on a worker.
    static void WaitIdle();
    // True on a pool thread.
    static bool IsWorkerThread();
};

}  // namespace hole
