#include "platform/services/ServiceWorkers.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace hole {
namespace {

thread_local bool onWorker = false;
std::atomic<bool> lockstepMode{false};

class Pool {
public:
    Pool() {
        for (std::size_t i = 0; i < ServiceWorkers::ThreadCount; ++i) {
            threads_.emplace_back([this] { Run(); });
        }
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            // In lockstep a job from outside waits for the end of the frame that posted it.
            if (lockstepMode.load() && !onWorker)
                held_.push_back(std::move(job));
            else
                jobs_.push_back(std::move(job));
            ++unfinished_;
        }
        wake_.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        for (auto& job : held_) jobs_.push_back(std::move(job));
        held_.clear();
        wake_.notify_all();
        idle_.wait(lock, [this] { return unfinished_ == 0; });
    }

    // Only once idle: the threads find nothing to do and return.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

private:
    bool CanTake() const {
        // In lockstep one job runs at a time, so jobs finish in the order they were posted.
        return !jobs_.empty() && (!lockstepMode.load() || running_ == 0);
    }

    void Run() {
        onWorker = true;
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || CanTake(); });
                if (!CanTake()) return;  // stopping, nothing left
                job = std::move(jobs_.front());
                jobs_.pop_front();
                ++running_;
            }
            try {
                job();
            } catch (const std::exception& e) {
                Log::Error(std::string("service worker: job failed: ") + e.what());
            } catch (...) {
                Log::Error("service worker: job failed with an unknown exception");
            }
            job = nullptr;  // release captures before reporting the job as finished
            {
                std::lock_guard lock(mutex_);
                --running_;
                if (--unfinished_ == 0) idle_.notify_all();
            }
            wake_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::deque<std::function<void()>> held_;
    std::size_t unfinished_ = 0;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The pool in use, created by the first Post after start or Shutdown. Leaked on purpose when the
// program ends without Shutdown: idle threads then wait on it forever, never on a destroyed one.
std::mutex poolMutex;
Pool* pool = nullptr;

Pool* CurrentPool() {
    std::lock_guard lock(poolMutex);
    return pool;
}

bool RefusedOnWorker(const char* what) {
    // A worker waiting for the pool to drain would wait for its own job.
    if (!onWorker) return false;
    Log::Error(std::string("service worker: ") + what + " called on a worker thread; ignored");
    return true;
}

}  // namespace

void ServiceWorkers::Post(std::function<void()> job) {
    std::lock_guard lock(poolMutex);
    if (!pool) pool = new Pool();
    pool->Post(std::move(job));
}

void ServiceWorkers::WaitIdle() {
    if (RefusedOnWorker("WaitIdle")) return;
    if (Pool* current = CurrentPool()) current->WaitIdle();
}

void ServiceWorkers::Shutdown() {
    if (RefusedOnWorker("Shutdown")) return;
    Pool* current = CurrentPool();
    if (!current) return;
    // Jobs may still post to the pool while it drains; once it is idle none runs, so it can go.
    current->WaitIdle();
    {
        std::lock_guard lock(poolMutex);
        pool = nullptr;
    }
    current->Stop();
    delete current;
}

bool ServiceWorkers::IsWorkerThread() {
    return onWorker;
}

void ServiceWorkers::SetLockstep(bool lockstep) {
    lockstepMode.store(lockstep);
}

bool ServiceWorkers::Lockstep() {
    return lockstepMode.load();
}

}  // namespace hole
