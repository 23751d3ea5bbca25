#pragma once
// UIProgression: the current and next level numbers and the progress bar of the in-game menu.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class UIProgression : public hole::Component {
public:
    // Shows `current` and `current` + 1 as the two level numbers.
    void SetUp(int current);
    // The progress bar's fill amount (0..1).
    void UpdateFillAmount(float progress);

    // What the labels and the bar were last given (tools and tests read them).
    int ShownCurrent() const { return shownCurrent_; }
    float ShownFill() const { return shownFill_; }

    static void Reflect(hole::TypeBuilder<UIProgression>& t);

private:
    int shownCurrent_ = 0;
    float shownFill_ = 0.0f;
};
