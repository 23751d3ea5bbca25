#pragma once
// The small task object that asynchronous service calls return.
//
// A task finishes once, in one of three ways: with a result, faulted (with an error text) or
// canceled. `IsCompleted` is true for all three, so callers test `IsCanceled` and `IsFaulted` first.
// Continuations always run on a service worker thread, never inline on the caller's thread, even
// when the task has already finished: callers must hand scene and settings work to the main thread.
// Tasks are cheap handles to shared state; copies see the same outcome.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/ServiceWorkers.h"

namespace hole {

// Thrown by a service client call that fails, and by Task::Result on a faulted or canceled task.
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

template <class T>
class TaskSource;

// The value type of tasks that carry no result.
using NoResult = std::monostate;

template <class T = NoResult>
class Task {
public:
    using Continuation = std::function<void(const Task&)>;

    // An empty handle: not valid, never completes.
    Task() = default;

    bool IsValid() const { return state_ != nullptr; }

    // --- Outcome ---------------------------------------------------------------------------
    // Finished in any way (result, fault or cancel).
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    TaskStatus Status() const {
        if (!state_) return TaskStatus::Running;
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    // The result; throws ServiceError when the task faulted, was canceled or is still running.
    T Result() const {
        if (!state_) throw ServiceError("task: empty handle");
        std::lock_guard lock(state_->mutex);
        if (state_->status == TaskStatus::RanToCompletion) return *state_->result;
        if (state_->status == TaskStatus::Faulted) throw ServiceError(state_->error);
        if (state_->status == TaskStatus::Canceled) throw ServiceError("task: canceled");
        throw ServiceError("task: still running");
    }
    // The error text of a faulted task (empty otherwise).
    std::string Error() const {
        if (!state_) return {};
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    // --- Waiting and continuing ------------------------------------------------------------
    // Blocks until the task finishes or `timeout` passes; true if it finished.
    bool Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const {
        if (!state_) return false;
        std::unique_lock lock(state_->mutex);
        return state_->done.wait_for(lock, timeout, [this] { return state_->status != TaskStatus::Running; });
    }
    // Runs `fn(*this)` on a worker thread once the task has finished. The returned task finishes
    // after `fn` returns (faulted with the exception's text if `fn` throws).
    Task<> ContinueWith(Continuation fn) const;

private:
    friend class TaskSource<T>;
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        TaskStatus status = TaskStatus::Running;
        std::optional<T> result;
        std::string error;
        // Held without a handle to this state, so an unfinished task is not kept alive by its own
        // continuations; Finish hands each one a handle when it posts it.
        std::vector<std::function<void(const Task&)>> continuations;
    };
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

// The producer side of a task: the client keeps it and finishes the task once.
template <class T = NoResult>
class TaskSource {
public:
    TaskSource() : state_(std::make_shared<typename Task<T>::State>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }

    // Each finishes the task and returns true, or returns false if it had already finished.
    bool SetResult(T value) {
        return Finish([&](auto& s) {
            s.status = TaskStatus::RanToCompletion;
            s.result = std::move(value);
        });
    }
    bool SetError(std::string error) {
        return Finish([&](auto& s) {
            s.status = TaskStatus::Faulted;
            s.error = std::move(error);
        });
    }
    bool SetCanceled() {
        return Finish([](auto& s) { s.status = TaskStatus::Canceled; });
    }

private:
    template <class F>
    bool Finish(F&& apply) {
        std::vector<std::function<void(const Task<T>&)>> ready;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Running) return false;
            apply(*state_);
            ready.swap(state_->continuations);
        }
        state_->done.notify_all();
        const Task<T> task(state_);
        for (auto& job : ready) ServiceWorkers::Post([job = std::move(job), task] { job(task); });
        return true;
    }

    std::shared_ptr<typename Task<T>::State> state_;
};

// A task that has already finished with `value` (continuations still run on a worker).
template <class T>
Task<T> CompletedTask(T value) {
    TaskSource<T> source;
    source.SetResult(std::move(value));
    return source.GetTask();
}

template <class T>
Task<> Task<T>::ContinueWith(Continuation fn) const {
    TaskSource<> next;
    if (!state_) {
        next.SetError("task: empty handle");
        return next.GetTask();
    }
    auto job = [fn = std::move(fn), next](const Task& self) mutable {
        try {
            fn(self);
            next.SetResult({});
        } catch (const std::exception& e) {
            next.SetError(e.what());
        } catch (...) {
            next.SetError("unknown exception in continuation");
        }
    };
    {
        std::lock_guard lock(state_->mutex);
        if (state_->status == TaskStatus::Running) {
            state_->continuations.push_back(std::move(job));
            return next.GetTask();
        }
    }
    ServiceWorkers::Post([job = std::move(job), self = *this]() mutable { job(self); });
    return next.GetTask();
}

}  // namespace hole
