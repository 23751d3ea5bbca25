#pragma once
// The clock the service clients read: engine seconds, published by the main thread.
//
// The engine's own clock is written by the main thread every frame and is not safe to read from a
// worker, so the services keep this atomic copy, advanced by `Services::Pump(dt)` once a frame (and
// set directly by tests). Throttling windows, fetch times, ad show times and haptic call times are
// all on this clock.

#include <atomic>

namespace hole {

class ServiceClock {
public:
    // Seconds since the services started, as last published.
    double Now() const { return seconds_.load(std::memory_order_acquire); }
    // Adds `dt` seconds (negative or non-finite steps are ignored).
    void Advance(double dt) {
        if (!(dt > 0.0) || dt > 1e9) return;
        double current = seconds_.load(std::memory_order_relaxed);
        while (!seconds_.compare_exchange_weak(current, current + dt, std::memory_order_acq_rel)) {
        }
    }
    void Set(double seconds) { seconds_.store(seconds, std::memory_order_release); }

private:
    std::atomic<double> seconds_{0.0};
};

}  // namespace hole
