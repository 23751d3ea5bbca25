#include "platform/ui/InputSystem.h"

#include "platform/render/OverlaySelection.h"
#include "platform/render/Window.h"
#include "platform/ui/Input.h"

namespace hole {

InputSystem::InputSystem(Window* window) : window_(window) {
    Input::Reset();
}

InputSystem::~InputSystem() {
    Input::Reset();
}

void InputSystem::BeginFrame(float /*frameTime*/) {
    if (window_) window_->PumpEvents();
    Input::BeginFrame();
    // Before any game code reads the pointer: a click that selects is taken here.
    OverlaySelection::HandlePointer();
}

}  // namespace hole
