#pragma once
// The embedded haptic plugin: a desktop has no motor, so each pulse is recorded (kind and time on
// the service clock) for tests and the debug view. Only the newest RecordCapacity pulses are kept: a
// session of any length plays in the same memory.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/services/HapticFeedback.h"
#include "platform/services/RecordRing.h"
#include "platform/services/ServiceClock.h"

namespace hole {

struct HapticCall {
    HapticFeedbackType type;
    double time;
};

class LocalHapticFeedback : public HapticFeedback {
public:
    explicit LocalHapticFeedback(std::shared_ptr<const ServiceClock> clock);

    bool IsSupported() const override { return true; }
    void Trigger(HapticFeedbackType type) override;

    // --- Recording (embedded only) ---------------------------------------------------------
    static constexpr std::size_t RecordCapacity = 1024;
    // The pulses kept, oldest first.
    std::vector<HapticCall> Calls() const { return calls_.Records(); }
    // Pulses since the last Clear, including those no longer kept.
    std::size_t Count() const { return calls_.Total(); }
    // Pulses of `type` among those kept.
    std::size_t Count(HapticFeedbackType type) const;
    void Clear() { calls_.Clear(); }

private:
    std::shared_ptr<const ServiceClock> clock_;
    RecordRing<HapticCall> calls_{RecordCapacity};
};

}  // namespace hole
