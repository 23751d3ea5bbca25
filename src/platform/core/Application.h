#pragma once
// Facts about the running application: the platform the service code believes it runs on, the
// package identifier, version and product name, the editor flag, the target frame rate, and the
// device's advertising identifier.
//
// All of it is main-thread state, set once at start-up (from the command line) and read by game code.

#include <functional>
#include <string>
#include <string_view>

namespace hole {

enum class RuntimePlatform { Desktop, Android, IPhone };

class Application {
public:
    // --- platform -----------------------------------------------------------------------------------
    // The platform in force; Desktop unless set.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    // Reads a `--platform` value: "desktop", "android" or "ios" (any letter case). On failure `out`
    // is left as it was.
    static bool ParsePlatform(std::string_view text, RuntimePlatform& out);
    // The command-line spelling of a platform ("desktop", "android", "ios").
    static std::string_view PlatformName(RuntimePlatform platform);

    // --- description --------------------------------------------------------------------------------
    static std::string_view identifier();   // package id, "com.tandrel.hole"
    static std::string_view version();      // "0.1.0"
    static std::string_view productName();  // "Hole"
    // Whether the game runs inside the level editor's scene tools; false unless set.
    static bool isEditor();
    static void SetIsEditor(bool isEditor);

    // --- frame rate ---------------------------------------------------------------------------------
    // Frames per second the main loop aims at; -1 (the default) means as fast as presentation allows.
    static int targetFrameRate();
    // Any value of 0 or below is stored as -1.
    static void SetTargetFrameRate(int framesPerSecond);

    // --- advertising identifier ---------------------------------------------------------------------
    // The answer to an advertising-identifier request: the id (empty when there is none), whether
    // tracking is allowed, and an error text (empty when none).
    using AdvertisingIdentifierCallback =
        std::function<void(std::string id, bool trackingEnabled, std::string error)>;
    // Asks for the device's advertising identifier. On desktop builds (whatever platform is set) the id
    // is the settings text "hole.advertising_id" (empty by default); tracking counts as enabled when an
    // id is set. The callback is called synchronously, before this returns. An exception escaping the
    // callback is logged on the error channel. Returns true when a callback was given and called.
    static bool RequestAdvertisingIdentifierAsync(const AdvertisingIdentifierCallback& callback);
};

}  // namespace hole
