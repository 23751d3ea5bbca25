#pragma once
// Facts about the device the game runs on: model, name, kind, operating system and language.
//
// On desktop they come from SDL, the OS (DMI product data, the host name, uname, os-release) and the
// locale; each is read when asked, so a test may change the environment between calls. Nothing here
// throws: a fact that cannot be read gives its documented fallback.

#include <string>
#include <string_view>

namespace hole {

// The kinds of device, named as the engine names them.
enum class DeviceType { Unknown, Handheld, Console, Desktop };

class SystemInfo {
public:
    // --- Device -----------------------------------------------------------------------------
    // The model, "Product (Vendor)" from the machine's DMI data; else the platform and the CPU
    // architecture ("Linux x86_64").
    static std::string deviceModel();
    // The device's own name: the host name ("" when it has none).
    static std::string deviceName();
    // Desktop on desktop builds, Handheld on phones.
    static DeviceType deviceType();
    // "Unknown", "Handheld", "Console" or "Desktop".
    static std::string_view DeviceTypeName(DeviceType type);

    // --- Operating system and language -------------------------------------------------------
    // "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm) 64bit": platform, kernel release, the
    // distribution's pretty name when known, word size.
    static std::string operatingSystem();
    // The English name of the user's preferred language ("English", "German"), "Unknown" when the
    // locale names none or one this table does not know.
    static std::string systemLanguage();
    // The English name of the language of a locale code: "de", "de_DE.UTF-8", "pt-BR" → "German",
    // "German", "Portuguese"; "C", "POSIX", "" and unknown codes → "Unknown".
    static std::string_view LanguageName(std::string_view localeCode);
};

}  // namespace hole
