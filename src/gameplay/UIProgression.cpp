/*
 * Pushes level numbers and progress into widgets, skipping a reference that is empty so that a
 * partly wired menu still updates the rest.
 */
#include "gameplay/UIProgression.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/NumberText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void UIProgression::SetUp(int current) {
    if (hole::Text* label = CurrentLevel.get()) label->text = hole::NumberText::Format(current);
    if (hole::Text* label = NextLevel.get()) label->text = hole::NumberText::Format(current + 1);
}

void UIProgression::UpdateFillAmount(float progress) {
    // The value is passed on as given; keeping it within 0 to 1 is up to the caller.
    if (hole::Image* bar = ProgressionImage.get()) bar->fillAmount = progress;
}

void UIProgression::Reflect(hole::TypeBuilder<UIProgression>& t) {
    t.Field("CurrentLevel", &UIProgression::CurrentLevel)
        .Field("NextLevel", &UIProgression::NextLevel)
        .Field("ProgressionImage", &UIProgression::ProgressionImage);
}
