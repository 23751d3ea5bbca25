#include "gameplay/UIProgression.h"

#include "platform/assets/TypeRegistry.h"

void UIProgression::SetUp(int current) {
    shownCurrent_ = current;
}

void UIProgression::UpdateFillAmount(float progress) {
    shownFill_ = progress;
}

void UIProgression::Reflect(hole::TypeBuilder<UIProgression>&) {}
