#pragma once
// VibrationManager: the haptic feedback of the game. The game controller and the hole's shredder call
// it when something is collected, and on a win or a fail.
//
// Pulses go to the haptic-feedback plugin of the platform services. A collect pulse is dropped while
// the manager started no more than 50 ms ago, so the burst of objects the level starts with does not
// buzz; win and fail pulses always pass. "Now" is the engine's monotonic clock.

#include "platform/core/Component.h"
#include "platform/services/HapticFeedback.h"

class VibrationManager : public hole::Component {
public:
    // When the manager started, in seconds on the engine's monotonic clock; shared by the class. Before
    // any manager started it lies infinitely far back, so nothing is suppressed.
    static double _lastVabrate;
    // The window after start in which collect pulses are dropped.
    static constexpr double kSuppressWindow = 0.05;

    // Records the start time.
    void Start() override;

    // The collect pulse (suppressed in the first 50 ms after start).
    void HandleCollect();
    // The win or fail pulse (never suppressed).
    void HandleFail();

    // Gives one pulse of `feedbackType` through the haptic plugin; `igrore` skips the start window.
    // On Android no pulse is given, as the plugin offers none there.
    static void Vibrate(hole::HapticFeedbackType feedbackType, bool igrore);
};
