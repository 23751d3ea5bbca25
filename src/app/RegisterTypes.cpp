#include "app/RegisterTypes.h"

#include "gameplay/RegisterFeedbackTypes.h"
#include "platform/assets/TypeRegistry.h"

// Each module offers one registration function; add new modules here.

namespace hole_app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    [[maybe_unused]] hole::TypeRegistry& registry = hole::TypeRegistry::Instance();
    RegisterFeedbackTypes(registry);
}

}  // namespace hole_app
