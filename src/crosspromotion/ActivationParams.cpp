/*
 * Joins the app and device fields into one separator-delimited text and can blank the key in such
 * a text for logging. Both sides depend on the same field order.
 */
#include "crosspromotion/ActivationParams.h"

#include <algorithm>

namespace Tandrel::CrossPromotion {
namespace {

void AppendField(std::string& text, std::string field) {
    std::replace(field.begin(), field.end(), ';', ',');
    text += field;
    text += ';';
}

}  // namespace

std::string ActivationParams::ToString() const {
    std::string text;
    // The key must stay fifth here, since SecretKeyField counts on index 4.
    for (const std::string* field :
         {&advertisingId, &packageIdentifier, &version, &productName, &secretKey}) {
        AppendField(text, *field);
    }
    AppendField(text, isShowLog ? "True" : "False");
    for (const std::string* field :
         {&deviceModel, &deviceName, &deviceType, &operatingSystem, &systemLanguage, &ipv4Address}) {
        AppendField(text, *field);
    }
    // With the last field's own separator this makes three at the end.
    return text + ";;";
}

// Skips four separators, then cuts up to the next: "a;b;c;d;key;True;" becomes "a;b;c;d;;True;".
// If no separator follows the key, everything after the fourth is dropped.
std::string ActivationParams::WithoutSecretKey(std::string_view params) {
    std::size_t start = 0;
    for (std::size_t field = 0; field < SecretKeyField; ++field) {
        const std::size_t separator = params.find(';', start);
        if (separator == std::string_view::npos) return std::string(params);  // no key field to hide
        start = separator + 1;
    }
    const std::size_t end = params.find(';', start);
    std::string shown(params.substr(0, start));
    if (end != std::string_view::npos) shown += params.substr(end);
    return shown;
}

}  // namespace Tandrel::CrossPromotion
