#pragma once
// Plugs the outside services into the engine frame: at the start of every frame it calls
// Services::Pump with the frame time, so the service clock advances, the embedded ad mediation
// raises its events on the main thread and the messaging inbox is polled.
//
// The application adds one: engine.AddSystem(std::make_unique<hole::ServicesSystem>()).

#include "platform/core/EngineSystem.h"
#include "platform/services/Services.h"

namespace hole {

class ServicesSystem : public EngineSystem {
public:
    void BeginFrame(float frameTime) override { Services::Pump(frameTime); }
};

}  // namespace hole
