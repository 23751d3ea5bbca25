/*
 * Owns the coroutine frames of running routines and resumes each one when its wait is over. An
 * awaiter writes the wait into the coroutine's promise, Tick reads it back through Ready, and
 * Resume runs the routine to its next wait. Stopping only marks an entry; the sweep at the end of
 * Tick destroys the frame, so a routine can stop itself while it is running.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hole {

namespace detail {
int CurrentFrame() {
    return Time::frameCount();
}
}  // namespace detail

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {
        RoutineWait::Kind::Seconds, 0, Time::timeAsDouble() + seconds, {}, Time::frameCount()};
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

// Destroys the frames at once rather than marking them, so it must not be called from inside a
// running routine.
void RoutineScheduler::Clear() {
    for (Entry& entry : entries_) {
        if (entry.handle) entry.handle.destroy();
    }
    entries_.clear();
}

// Runs the routine to its first wait before storing it. One that finishes or throws by then is
// never stored, and the caller gets 0.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Entry entry{nextId_++, routine.Release(), &owner, owner.lifetime()};
    if (!entry.handle) return 0;
    if (!Resume(entry)) {
        entry.handle.destroy();
        return 0;
    }
    const RoutineHandle id = entry.id;
    entries_.push_back(std::move(entry));
    return id;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& entry : entries_) {
        if (entry.id == handle) entry.stopped = true;
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (Entry& entry : entries_) {
        if (entry.owner == &owner) entry.stopped = true;
    }
}

bool RoutineScheduler::Resume(Entry& entry) {
    // Cleared first so that an old wait cannot outlast the resume; the next awaiter fills it in.
    entry.handle.promise().wait = {};
    entry.handle.resume();
    if (entry.handle.promise().error) {
        try {
            std::rethrow_exception(entry.handle.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in routine of ") + entry.owner->TypeName() + ": " + e.what());
        } catch (...) {
            Log::Error("Exception in routine of " + entry.owner->TypeName());
        }
        return false;
    }
    return !entry.handle.done();
}

bool RoutineScheduler::Ready(Entry& entry, double now) {
    RoutineWait& wait = entry.handle.promise().wait;
    // Holds even for a wait of 0 frames or 0 seconds. A wait of 3 frames made in frame 10 ends in
    // frame 13.
    if (wait.kind != RoutineWait::Kind::None && Time::frameCount() <= wait.suspendedFrame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::Frames:
            return Time::frameCount() >= wait.suspendedFrame + wait.frames;
        case RoutineWait::Kind::Seconds:
            return now >= wait.until;
        case RoutineWait::Kind::Until: {
            try {
                return !wait.condition || wait.condition();
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in routine condition: ") + e.what());
                // Tick removes the entry in the same pass, so a failing condition is logged once.
                entry.stopped = true;
                return false;
            }
        }
        case RoutineWait::Kind::None:
            return true;
    }
    return true;
}

// `now` must be on the same clock as Time::timeAsDouble(), from which WaitForSeconds computes its
// deadline.
void RoutineScheduler::Tick(double now) {
    // Routines started while this runs are resumed from the next frame on.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (entry.stopped) continue;
        // The lifetime token is tested first because `owner` dangles once the object is gone.
        const bool ownerGone = !entry.lifetime->alive || entry.owner->IsDestroyed() ||
                               !entry.owner->gameObject().activeInHierarchy();
        if (ownerGone) {
            entry.stopped = true;
            continue;
        }
        if (!Ready(entry, now)) continue;
        // Resume may start new routines, which reallocates entries_: work on a copy of the handle.
        Entry working = entry;
        const bool alive = Resume(working);
        // Indexed afresh since `entry` may dangle after the resume. Index i still fits, as Start
        // only appends and Stop only marks.
        if (!alive) entries_[i].stopped = true;
    }
    auto finished = std::remove_if(entries_.begin(), entries_.end(), [](Entry& entry) {
        if (!entry.stopped) return false;
        entry.handle.destroy();
        return true;
    });
    entries_.erase(finished, entries_.end());
}

}  // namespace hole
