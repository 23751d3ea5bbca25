#pragma once
// ActivationParams: the text that describes the app and the device to the ads plugin, twelve
// fields each followed by ";" and then two more ";" (the plugin reads fourteen fields, the last two
// empty). Field 5 is the app's secret key: log lines show the text WithoutSecretKey.

#include <string>
#include <string_view>

namespace Tandrel::CrossPromotion {

struct ActivationParams {
    std::string advertisingId;
    std::string packageIdentifier;
    std::string version;
    std::string productName;
    std::string secretKey;
    bool isShowLog = true;
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType;
    std::string operatingSystem;
    std::string systemLanguage;
    std::string ipv4Address;

    // The index of the secret key among the ";"-separated fields.
    static constexpr std::size_t SecretKeyField = 4;

    // "id;com.app;1.0;App;key;True;model;name;Desktop;os;English;10.0.0.2;;;". A ";" inside a
    // field (a device named "a;b") becomes "," so that it cannot shift the fields after it.
    std::string ToString() const;
    // `params` with the text of the secret-key field left out (the separators kept).
    static std::string WithoutSecretKey(std::string_view params);
};

}  // namespace Tandrel::CrossPromotion
