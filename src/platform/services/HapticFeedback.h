#pragma once
// The haptic-feedback plugin: short pulses by feedback kind, where the device offers them.
//
// The embedded implementation is LocalHapticFeedback, which records every pulse. Main thread only.

namespace hole {

enum class HapticFeedbackType {
    SelectionChange,
    ImpactLight,
    ImpactMedium,
    ImpactHeavy,
    Success,
    Warning,
    Failure,
    None,
};

class HapticFeedback {
public:
    virtual ~HapticFeedback() = default;

    // Whether this device can give pulses at all.
    virtual bool IsSupported() const = 0;
    // Gives one pulse of `type` (None gives nothing).
    virtual void Trigger(HapticFeedbackType type) = 0;
};

}  // namespace hole
