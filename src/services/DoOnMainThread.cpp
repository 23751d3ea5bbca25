#include "services/DoOnMainThread.h"

#include <utility>

#include "platform/core/Engine.h"

namespace Tandrel::Utils {

void DoOnMainThread::QueueOnMainThread(Action task) {
    if (!task) return;
    std::lock_guard guard(tasks.lock);
    tasks.items.push_back(std::move(task));
    tasks.count.store(tasks.items.size(), std::memory_order_release);
}

void DoOnMainThread::DiscardTasks() {
    std::deque<Action> dropped;
    {
        std::lock_guard guard(tasks.lock);
        dropped.swap(tasks.items);
        tasks.count.store(0, std::memory_order_release);
    }
    // `dropped` is freed here, outside the lock: a task's captures may take locks of their own.
}

void DoOnMainThread::HandleTasks() {
    // The unlocked count only steers the loop; the dequeue tests again under the lock.
    while (tasks.count.load(std::memory_order_acquire) > 0) {
        Action task;
        {
            std::lock_guard guard(tasks.lock);
            if (!tasks.items.empty()) {
                task = std::move(tasks.items.front());
                tasks.items.pop_front();
                tasks.count.store(tasks.items.size(), std::memory_order_release);
            }
        }
        if (task) task();
    }
}

void DoOnMainThread::Start() {
    hole::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void DoOnMainThread::Update() {
    HandleTasks();
}

}  // namespace Tandrel::Utils
