#include "services/DoOnMainThread.h"

#include <utility>

#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Tandrel::Utils {

void DoOnMainThread::QueueOnMainThread(Action task) {
    if (!task) return;
    std::lock_guard guard(tasks.lock);
    tasks.items.push_back(std::move(task));
    tasks.count.store(tasks.items.size(), std::memory_order_release);
}

std::size_t DoOnMainThread::DiscardTasks() {
    std::deque<Action> dropped;
    {
        std::lock_guard guard(tasks.lock);
        dropped.swap(tasks.items);
        tasks.count.store(0, std::memory_order_release);
    }
    // `dropped` is freed here, outside the lock: a task's captures may take locks of their own.
    return dropped.size();
}

namespace {

// Takes the first waiting task, or an empty action when none is waiting.
DoOnMainThread::Action TakeTask() {
    DoOnMainThread::Action task;
    std::lock_guard guard(DoOnMainThread::tasks.lock);
    if (!DoOnMainThread::tasks.items.empty()) {
        task = std::move(DoOnMainThread::tasks.items.front());
        DoOnMainThread::tasks.items.pop_front();
        DoOnMainThread::tasks.count.store(DoOnMainThread::tasks.items.size(), std::memory_order_release);
    }
    return task;
}

}  // namespace

std::size_t DoOnMainThread::DrainAtExit(std::size_t limit) {
    for (std::size_t ran = 0; ran < limit; ++ran) {
        Action task = TakeTask();
        if (!task) break;
        try {
            task();
        } catch (const std::exception& e) {
            hole::Log::Error(std::string("A main-thread task failed at exit: ") + e.what());
        } catch (...) {
            hole::Log::Error("A main-thread task failed at exit with an unknown exception");
        }
    }
    const std::size_t left = PendingCount();
    if (left > 0)
        hole::Log::Warning(std::to_string(left) + " main-thread task(s) could not run before the exit");
    return left;
}

void DoOnMainThread::HandleTasks() {
    // The unlocked count only steers the loop; the dequeue tests again under the lock.
    while (tasks.count.load(std::memory_order_acquire) > 0) {
        if (Action task = TakeTask()) task();
    }
}

void DoOnMainThread::Start() {
    hole::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void DoOnMainThread::Update() {
    HandleTasks();
}

}  // namespace Tandrel::Utils
