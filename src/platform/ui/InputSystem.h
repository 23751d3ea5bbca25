#pragma once
// The engine system that polls input at the start of every frame: it pumps the window's events
// (when there is a window) and applies queued and injected input (Input::BeginFrame); then the
// designer's overlay selection may take a click (OverlaySelection).

#include "platform/core/EngineSystem.h"

namespace hole {

class Window;

class InputSystem : public EngineSystem {
public:
    // `window` may be null (headless: injected input only). The window must outlive the system.
    explicit InputSystem(Window* window = nullptr);
    ~InputSystem() override;

    void BeginFrame(float frameTime) override;

private:
    Window* window_;
};

}  // namespace hole
