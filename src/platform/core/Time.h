#pragma once
// Frame time, as game code reads it.
//
// During physics steps `deltaTime()` reads as the fixed step. In headless runs the clock is simulated
// (1/60 s a frame unless told otherwise), so runs are deterministic. `realtimeSinceStartup()` is the
// engine's monotonic clock: game code's "now", never wall-clock local time.

namespace hole {

class Time {
public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return deltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    // Game time since the engine started, in seconds.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static int frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }
    // The engine's monotonic clock in seconds (the simulated clock in headless runs).
    static double realtimeSinceStartup() { return realtime_; }

private:
    friend class Engine;
    static inline float deltaTime_ = 0.0f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline double time_ = 0.0;
    static inline double realtime_ = 0.0;
    static inline int frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace hole
