#pragma once
// UI: the scene's UI singleton. It switches between the main menu (shown before the first touch) and
// the in-game menu, and holds the progress display.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class UIProgression;

class UI : public hole::Component {
public:
    enum class UiType : std::int32_t { MainMenu = 0, InGameMenu = 1 };

    // The scene's UI, set at creation.
    static inline hole::Ref<UI> Instance;

    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<hole::SceneObject> MainMenu;
    hole::Ref<hole::SceneObject> InGameMenu;
    hole::Ref<UIProgression> Progression;

    void Awake() override;

    // Shows exactly the menu of `type`; does nothing while either menu is missing.
    void OpenUI(UiType type);

    static void Reflect(hole::TypeBuilder<UI>& t);
};
