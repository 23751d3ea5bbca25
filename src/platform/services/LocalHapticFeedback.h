#pragma once
// The embedded haptic plugin: a desktop has no motor, so each pulse is recorded (kind and time on
// the service clock) for tests and the debug view.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/services/HapticFeedback.h"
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
    const std::vector<HapticCall>& Calls() const { return calls_; }
    std::size_t Count() const { return calls_.size(); }
    std::size_t Count(HapticFeedbackType type) const;
    void Clear() { calls_.clear(); }

private:
    std::shared_ptr<const ServiceClock> clock_;
    std::vector<HapticCall> calls_;
};

}  // namespace hole
