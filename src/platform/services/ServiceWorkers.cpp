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
            jobs_.push_back(std::move(job));
            ++unfinished_;
        }
        wake_.notify_one();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return unfinished_ == 0; });
    }

private:
    void Run() {
        onWorker = true;
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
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
                if (--unfinished_ == 0) idle_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::size_t unfinished_ = 0;
    std::vector<std::thread> threads_;
};

// Set once the pool exists, so WaitIdle can tell "nothing was ever posted" without starting threads.
std::atomic<Pool*> existing{nullptr};

Pool& ThePool() {
    // Deliberately never destroyed: see the header.
    static Pool* pool = [] {
        Pool* created = new Pool();
        existing.store(created, std::memory_order_release);
        return created;
    }();
    return *pool;
}

}  // namespace

void ServiceWorkers::Post(std::function<void()> job) {
    ThePool().Post(std::move(job));
}
void ServiceWorkers::WaitIdle() {
    // A worker waiting for the pool to drain would wait for its own job.
    if (onWorker) {
        Log::Error("service worker: WaitIdle called on a worker thread; ignored");
        return;
    }
    if (Pool* pool = existing.load(std::memory_order_acquire)) pool->WaitIdle();
}
bool ServiceWorkers::IsWorkerThread() {
    return onWorker;
}

}  // namespace hole
