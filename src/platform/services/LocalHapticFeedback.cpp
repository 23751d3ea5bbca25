/*
 * Records each haptic pulse with its time in a bounded ring, from which pulses can be counted by
 * type.
 */
#include "platform/services/LocalHapticFeedback.h"

#include <algorithm>

namespace hole {

LocalHapticFeedback::LocalHapticFeedback(std::shared_ptr<const ServiceClock> clock)
    : clock_(std::move(clock)) {}

void LocalHapticFeedback::Trigger(HapticFeedbackType type) {
    if (type == HapticFeedbackType::None) return;
    // Without a clock the pulse is still recorded, with time 0.
    calls_.Push({type, clock_ ? clock_->Now() : 0.0});
}

std::size_t LocalHapticFeedback::Count(HapticFeedbackType type) const {
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [type](const HapticCall& call) { return call.type == type; }));
}

}  // namespace hole
