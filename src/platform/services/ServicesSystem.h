#pragma once
// Plugs the outside services into the engine frame: at the start of every frame it calls
// Services::Pump with the frame time, so the service clock advances, the embedded ad mediation
// raises its events on the main thread and the messaging inbox is polled.
//
// In lockstep (headless runs on the simulated clock) every worker job a frame starts is finished at
// its end (ServiceWorkers), so the run does not depend on how fast the workers happen to be.
//
// The application adds one: engine.AddSystem(std::make_unique<hole::ServicesSystem>(lockstep)).

#include "platform/core/EngineSystem.h"
#include "platform/services/ServiceWorkers.h"
#include "platform/services/Services.h"

namespace hole {

class ServicesSystem : public EngineSystem {
public:
    explicit ServicesSystem(bool lockstep = false) : lockstep_(lockstep) {
        if (lockstep_) ServiceWorkers::SetLockstep(true);
    }
    ~ServicesSystem() override {
        if (!lockstep_) return;
        ServiceWorkers::WaitIdle();
        ServiceWorkers::SetLockstep(false);
    }
    void BeginFrame(float frameTime) override { Services::Pump(frameTime); }
    void EndFrame() override {
        if (lockstep_) ServiceWorkers::WaitIdle();
    }

private:
    bool lockstep_;
};

}  // namespace hole
