/*
 * Delivers enable changes as paired hooks and passes routine calls to the engine's scheduler. It
 * shares the state flags with Engine, which sets them on creation and removal.
 */
#include "platform/core/Component.h"

#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/TypeNames.h"

namespace hole {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the checks below, so a change made before Awake still counts when
    // ActivateCreated reads it.
    enabled_ = enabled;
    if (!owner_ || !owner_->constructed_ || !owner_->activeInHierarchy() || destroyed_ || !awoken_) return;
    if (enabled && !enableDelivered_) {
        // Set before the hook, so disabling from inside OnEnable still delivers OnDisable.
        enableDelivered_ = true;
        Engine::SafeCall(*this, "OnEnable", [&] { OnEnable(); });
        Engine::Get().QueueStart(*this);
    } else if (!enabled && enableDelivered_) {
        enableDelivered_ = false;
        Engine::SafeCall(*this, "OnDisable", [&] { OnDisable(); });
    }
}

std::string Component::TypeName() const {
    return TypeNames::Of(typeid(*this));
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Handle 0 means refused; a disabled component on an active object may still start routines.
    if (destroyed_ || !owner_ || !owner_->activeInHierarchy()) return 0;
    return Engine::Get().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Get().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Get().routines().StopAll(*this);
}

}  // namespace hole
