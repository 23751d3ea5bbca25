#pragma once
// Registers the UI components with the type registry, under their scene-file names:
// "Canvas", "UIRect", "Graphic", "Image", "Panel", "Text", "Selectable", "Button", "Toggle", "ToggleGroup",
// "Slider", "InputField", "EventSystem".

namespace hole {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace hole
