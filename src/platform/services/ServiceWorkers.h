#pragma once
// The worker threads on which service clients run their asynchronous work and continuations.
//
// A small fixed pool, started by the first Post. Shutdown finishes every job, stops the threads and
// joins them; the program's end calls it before the services and the log are torn down, so no worker
// outlives what it writes to. A Post after Shutdown starts a fresh pool (tests run many sessions in
// one process). Jobs never run on the thread that posted them unless that thread is itself a worker.
// Nothing here touches scene objects or settings: game code hands results to the main thread
// through its own queue.
//
// Lockstep (headless runs on the simulated clock): jobs posted from outside the pool are held until
// the next WaitIdle, and the pool runs one job at a time in the order they were posted. The frame
// that posts a job waits for it (and for every job it posts) at its end, so the same run gives the
// same results in the same order however loaded the machine is.

#include <cstddef>
#include <functional>

namespace hole {

class ServiceWorkers {
public:
    // Number of worker threads in the pool.
    static constexpr std::size_t ThreadCount = 4;

    // Queues `job` to run on a worker thread. An exception escaping `job` is caught and logged.
    static void Post(std::function<void()> job);
    // Blocks until every job posted so far (and every job those post) has finished; held jobs are
    // released first. Not on a worker.
    static void WaitIdle();
    // WaitIdle, then stops and joins the threads. Not on a worker.
    static void Shutdown();
    // True on a pool thread.
    static bool IsWorkerThread();

    static void SetLockstep(bool lockstep);
    static bool Lockstep();
};

}  // namespace hole
