#pragma once
// An engine for the cross-promotion tests: the service fixture plus build settings with a
// distinctive test key and plugin class, a recording Java bridge, an advertising identifier in the
// settings and a resolver that answers the device's addresses without touching the network.

#include <memory>
#include <string>
#include <vector>

#include "crosspromotion/InHouseCrossPromotionHelper.h"
#include "platform/core/Application.h"
#include "platform/core/HostAddresses.h"
#include "platform/services/RecordingJavaBridge.h"
#include "platform/storage/Settings.h"
#include "services/ServiceSceneFixture.h"

namespace crosspromotiontest {

inline const std::string AndroidKey = "TEST-SECRET-ANDROID-7f3a9c21e4";
inline const std::string IosKey = "TEST-SECRET-IOS-5b8d0e6f12";
inline const std::string PluginClass = "com.publisher.ads.InHouseAdsPlugin";
inline const std::string AdsId = "38400000-8cf0-11bd-b23e-10b96e40000d";

class CrossPromotionFixture : public servicetest::ServiceSceneFixture {
protected:
    CrossPromotionFixture() {
        hole::ServiceSettings settings;
        settings.SetText("cross_promotion_secret_key_android", AndroidKey);
        settings.SetText("cross_promotion_secret_key_ios", IosKey);
        settings.SetText("ads_plugin_java_class", PluginClass);
        hole::Services::SetSettings(settings);
        java = std::make_shared<hole::RecordingJavaBridge>();
        hole::Services::SetJava(java);
        hole::Settings::SetString("hole.advertising_id", AdsId);
        SetAddresses(
            {{hole::HostAddress::Family::IPv6, "fe80::1"}, {hole::HostAddress::Family::IPv4, "10.1.2.3"}});
    }
    ~CrossPromotionFixture() override {
        hole::HostAddresses::SetResolver({});
        hole::Application::SetPlatform(hole::RuntimePlatform::Desktop);
    }

    static void SetAddresses(std::vector<hole::HostAddress> addresses) {
        hole::HostAddresses::SetResolver([addresses](const std::string&) { return addresses; });
    }

    // A controller on an object of its own, as the start-up scene has it.
    Tandrel::CrossPromotion::InHouseCrossPromotionHelper* MakeHelper(
        const std::string& name = "InHouseCrossPromotionHelper") {
        hole::SceneObject* host = engine->CreateObject(name);
        return host->AddComponent<Tandrel::CrossPromotion::InHouseCrossPromotionHelper>();
    }

    // The calls the plugin class received, as "method(args)" without the class name.
    std::vector<std::string> PluginCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : java->Calls()) {
            const std::string prefix = PluginClass + ".";
            calls.push_back(call.compare(0, prefix.size(), prefix) == 0 ? call.substr(prefix.size())
                                                                        : "?" + call);
        }
        return calls;
    }

    std::shared_ptr<hole::RecordingJavaBridge> java;
};

}  // namespace crosspromotiontest
