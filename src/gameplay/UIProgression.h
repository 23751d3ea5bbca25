#pragma once
// UIProgression: the current and next level numbers and the progress bar of the in-game menu.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class Text;
class Image;
}  // namespace hole

class UIProgression : public hole::Component {
public:
    hole::Ref<hole::Text> CurrentLevel;
    hole::Ref<hole::Text> NextLevel;
    hole::Ref<hole::Image> ProgressionImage;  // drawn with a fill amount from 0 to 1

    // The labels show `current` and `current` + 1.
    void SetUp(int current);
    // The bar's fill amount = progress.
    void UpdateFillAmount(float progress);

    static void Reflect(hole::TypeBuilder<UIProgression>& t);
};
