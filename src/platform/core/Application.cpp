/*
 * Holds the process-wide facts about the application in one shared state struct, which the setters
 * overwrite and the getters read. ParsePlatform matches text against what PlatformName returns, so
 * one set of spellings serves both directions. The advertising request reads a settings text and
 * answers its callback before it returns.
 */
#include "platform/core/Application.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace hole {
namespace {

struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    bool isEditor = false;
    int targetFrameRate = -1;
};

// Built on the first call, so use during static initialisation of other code does not depend on
// initialisation order.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

// Folds only `a`, and only ASCII letters, so `b` must already be lower case: "iOS" matches "ios",
// but not the other way round.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

// ParsePlatform tries just these entries; a new platform must be added here to be recognised.
constexpr RuntimePlatform kPlatforms[] = {RuntimePlatform::Desktop, RuntimePlatform::Android,
                                          RuntimePlatform::IPhone};

}  // namespace

RuntimePlatform Application::platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}

bool Application::ParsePlatform(std::string_view text, RuntimePlatform& out) {
    for (RuntimePlatform candidate : kPlatforms) {
        if (EqualsIgnoringCase(text, PlatformName(candidate))) {
            out = candidate;
            return true;
        }
    }
    return false;
}

std::string_view Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::IPhone:
            return "ios";
        case RuntimePlatform::Desktop:
            // Shares the final return, which also covers values outside the enumerators.
            break;
    }
    return "desktop";
}

std::string_view Application::identifier() {
    return "com.tandrel.hole";
}
std::string_view Application::version() {
    return "0.1.0";
}
std::string_view Application::productName() {
    return "Hole";
}

bool Application::isEditor() {
    return State().isEditor;
}
void Application::SetIsEditor(bool isEditor) {
    State().isEditor = isEditor;
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool Application::RequestAdvertisingIdentifierAsync(const AdvertisingIdentifierCallback& callback) {
    // Calling an empty std::function would throw.
    if (!callback) return false;
    // Desktop has no device identifier; a tester sets one in the settings to exercise the services.
    std::string id = Settings::GetString("hole.advertising_id");
    // Computed before `id` is moved into the callback.
    const bool trackingEnabled = !id.empty();
    try {
        callback(std::move(id), trackingEnabled, std::string());
    } catch (const std::exception& e) {
        Log::Error(std::string("Advertising identifier callback failed: ") + e.what());
    } catch (...) {
        Log::Error("Advertising identifier callback failed with an unknown exception");
    }
    return true;
}

}  // namespace hole
