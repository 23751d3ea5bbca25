/*
 * Gates haptic pulses by the time since start and by platform before they reach the plugin. Both
 * handlers ask for the same kind of pulse and differ only in whether they skip the time gate.
 */
#include "gameplay/VibrationManager.h"

#include <limits>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"

double VibrationManager::_lastVabrate = -std::numeric_limits<double>::infinity();

void VibrationManager::Start() {
    _lastVabrate = hole::Time::realtimeSinceStartup();
}

void VibrationManager::HandleCollect() {
    Vibrate(hole::HapticFeedbackType::SelectionChange, false);
}

void VibrationManager::HandleFail() {
    Vibrate(hole::HapticFeedbackType::SelectionChange, true);
}

void VibrationManager::Vibrate(hole::HapticFeedbackType feedbackType, bool igrore) {
    if (!igrore) {
        const double sinceStart = hole::Time::realtimeSinceStartup() - _lastVabrate;
        // A pulse 0.03 s after start is dropped, one at 0.06 s passes.
        if (!(sinceStart > kSuppressWindow)) return;
    }
    hole::HapticFeedback& plugin = hole::Services::Haptics();
    if (hole::Application::platform() == hole::RuntimePlatform::Android) return;
    if (plugin.IsSupported()) plugin.Trigger(feedbackType);
}
