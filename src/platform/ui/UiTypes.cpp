/*
 * Binds the UI component classes to the names scenes use for them, giving the base class as a
 * second type argument where one registered component extends another.
 */
#include "platform/ui/UiTypes.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DebugConsoleWindow.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIRect.h"

namespace hole {

// The strings are what scene files refer to, so renaming a C++ class must leave its string alone.
// Each base is registered ahead of the types that name it; keep that order when adding one.
void RegisterUiTypes(TypeRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<UIRect>("UIRect");
    registry.Register<Graphic>("Graphic");
    registry.Register<Image, Graphic>("Image");
    // Only the direct base is named; Graphic is reached through Image's own entry.
    registry.Register<Panel, Image>("Panel");
    registry.Register<Text, Graphic>("Text");
    registry.Register<Selectable>("Selectable");
    registry.Register<Button, Selectable>("Button");
    registry.Register<Toggle, Selectable>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<Slider, Selectable>("Slider");
    registry.Register<InputField, Selectable>("InputField");
    registry.Register<EventSystem>("EventSystem");
    registry.Register<DebugConsoleWindow>("DebugConsoleWindow");
}

}  // namespace hole
