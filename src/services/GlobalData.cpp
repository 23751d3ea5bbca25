#include "services/GlobalData.h"

#include "platform/core/Engine.h"

namespace Tandrel::Utils {

void GlobalData::Awake() {
    hole::Engine& engine = hole::Engine::Get();
    hole::SceneObject* host = &gameObject();
    engine.DontDestroyOnLoad(host);
    const auto kept = cache.find(host->name());
    if (kept != cache.end() && kept->second && !kept->second->IsDestroyed()) {
        // Destroyed as it is created: it is marked now (no more hooks, searches skip it) and freed
        // at the end of the frame, because the loader is still walking this object.
        engine.Destroy(host);
        return;
    }
    cache[host->name()] = host;
}

}  // namespace Tandrel::Utils
