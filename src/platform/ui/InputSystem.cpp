#include "platform/ui/InputSystem.h"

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
}

}  // namespace hole
