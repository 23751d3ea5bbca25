#pragma once
// GameInitialManager: the start-up scene's component that starts the publisher services. At its
// first activation it makes sure the main-thread queue exists, starts FirebaseManager, shows or
// hides the debug console's object and starts the attribution client. When the analytics client is
// ready it sets the default remote values; when a fetch finishes it logs the values in force.
//
// Both listeners are added when the component is enabled and removed when it is disabled; they run
// on the main thread (FirebaseManager invokes them through the main-thread queue). The start-up
// scene keeps this object across the switch to the game scene, so a fetch that ends later is still
// reported.

#include <string>

#include "platform/core/Ref.h"
#include "services/SingletonMono.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

namespace Tandrel::Utils {

class GameInitialManager : public SingletonMono<GameInitialManager> {
public:
    // --- Stored with the scene -------------------------------------------------------------
    // The attribution developer key and the iOS store id. Keys are build settings: left empty in
    // the scene, they are read from the build's "attribution_dev_key" and "ios_store_app_id".
    std::string appsflyer_dev_key;
    std::string appsflyer_ios_itune_app_id;
    // Whether the debug console's object is shown.
    bool isShowGM = false;
    // The debug console's root object.
    hole::Ref<hole::SceneObject> gmCommand;

    // --- Listeners -------------------------------------------------------------------------
    // The client is ready: with true, the default remote values are set.
    void CheckFirebaseDependencyFinish(bool result);
    // Hands the four default remote values to the client.
    void SetDefaultValueForRemoteConfig();
    // Logs `result` and the four remote values in force.
    void OnRemoteConfigFetchComplete(bool result);
    // Writes "GameInitialManager->" + `log` on the warning channel.
    void ShowLog(const std::string& log);

    // --- Engine hooks ----------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    // The start-up sequence.
    void Start() override;

    static void Reflect(hole::TypeBuilder<GameInitialManager>& t);
};

}  // namespace Tandrel::Utils
