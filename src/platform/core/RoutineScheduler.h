#pragma once
// Keeps the running routines of every component and resumes them once per frame.

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace hole {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first wait and keeps it if it has not finished.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    // Resumes every routine whose wait is over; `now` is the game time of this frame.
    void Tick(double now);
    std::size_t Count() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        RoutineHandle id;
        Routine::Handle handle;
        Component* owner;
        std::shared_ptr<Lifetime> lifetime;
        bool stopped = false;
    };
    // Resumes once; returns false when the routine has ended (finished or threw).
    bool Resume(Entry& entry);
    bool Ready(Entry& entry, double now);

    std::vector<Entry> entries_;
    RoutineHandle nextId_ = 1;
};

}  // namespace hole
