/*
 * Answers questions about the machine by trying sources in order of preference and falling back
 * when one yields nothing. The file helpers turn a missing or unreadable file into an empty
 * string, so the public methods need only test for emptiness. The language path takes a locale
 * code from SDL or, failing that, from the environment, and LanguageName reduces it to a bare code
 * to look up in the constant table. No state is kept here between calls, so they may come in any
 * order.
 */
#include "platform/core/SystemInfo.h"

#include "platform/core/HostAddresses.h"

#include <SDL.h>
#include <sys/utsname.h>
#ifdef __APPLE__
#include <TargetConditionals.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace hole {
namespace {

// Cuts the front first, then the back; base() of the reverse iterator is the position just after
// the last non-space. Blank text is already empty after the first cut, and the second then erases
// nothing.
std::string Trimmed(std::string text) {
    // The unsigned char parameter matters: std::isspace is undefined for the negative values a
    // plain char can hold, as in UTF-8 names.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The first line of a small system file, trimmed; "" when it cannot be read.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    return Trimmed(std::move(line));
}

// PRETTY_NAME of /etc/os-release without its quotes; "" when absent.
std::string DistributionName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    constexpr std::string_view key = "PRETTY_NAME=";
    while (std::getline(in, line)) {
        // A line shorter than the key simply compares unequal, so no length check is needed first.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = Trimmed(line.substr(key.size()));
        // The size test keeps a lone quote from counting as both ends of a pair. Only matching
        // quotes are removed: "Debian" in double quotes loses two characters, while an unbalanced
        // value stays whole.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// ISO 639-1 codes and the English names of their languages.
constexpr std::array<std::pair<std::string_view, std::string_view>, 50> kLanguages{{
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bn", "Bengali"},    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},
    {"de", "German"},     {"el", "Greek"},     {"en", "English"},    {"es", "Spanish"},
    {"et", "Estonian"},   {"eu", "Basque"},    {"fa", "Persian"},    {"fi", "Finnish"},
    {"fo", "Faroese"},    {"fr", "French"},    {"he", "Hebrew"},     {"hi", "Hindi"},
    {"hr", "Croatian"},   {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},     {"lt", "Lithuanian"},
    {"lv", "Latvian"},    {"ms", "Malay"},     {"nb", "Norwegian"},  {"nl", "Dutch"},
    {"nn", "Norwegian"},  {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},   {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sr", "Serbian"},    {"sv", "Swedish"},   {"sw", "Swahili"},    {"ta", "Tamil"},
    {"th", "Thai"},       {"tl", "Filipino"},  {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"zh", "Chinese"},
}};

}  // namespace

std::string SystemInfo::deviceModel() {
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    const std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    // A vendor without a product is not used; the platform fallback below applies instead.
    if (!product.empty()) return vendor.empty() ? product : product + " (" + vendor + ")";
    std::string model = SDL_GetPlatform();
    utsname system{};
    if (uname(&system) == 0) model += std::string(" ") + system.machine;
    return model;
}

std::string SystemInfo::deviceName() {
    return HostAddresses::HostName();
}

// Decided at compile time. TARGET_OS_IPHONE is defined as 0 on macOS, so its value has to be
// tested as well as its presence.
DeviceType SystemInfo::deviceType() {
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return DeviceType::Handheld;
#else
    return DeviceType::Desktop;
#endif
}

// The views refer to string literals, so they stay valid for the whole run. A value outside the
// enum also ends at "Unknown".
std::string_view SystemInfo::DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
        case DeviceType::Unknown:
            break;
    }
    return "Unknown";
}

std::string SystemInfo::operatingSystem() {
    std::string text = SDL_GetPlatform();
    utsname system{};
    if (uname(&system) == 0) text += std::string(" ") + system.release;
    if (const std::string distribution = DistributionName(); !distribution.empty())
        text += " " + distribution;
    // This is the pointer size of the running build, not of the kernel: a 32-bit build on a 64-bit
    // system reports 32bit.
    text += sizeof(void*) == 8 ? " 64bit" : " 32bit";
    return text;
}

std::string SystemInfo::systemLanguage() {
    // SDL reads the user's preferred languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG on Unix).
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The language is copied before SDL_free because the string belongs to the block being
        // released.
        const std::string first = locales[0].language ? locales[0].language : "";
        SDL_free(locales);
        // Once SDL names a language its answer is final: one the table lacks gives "Unknown" and
        // the variables below are not consulted.
        if (!first.empty()) return std::string(LanguageName(first));
    }
    // An empty variable is skipped like an unset one, but the first non-empty one decides:
    // LC_ALL=C gives "Unknown" even if LANG is de_DE.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value)
            return std::string(LanguageName(value));
    }
    return "Unknown";
}

std::string_view SystemInfo::LanguageName(std::string_view localeCode) {
    // The language is the part before the territory, codeset or modifier: "pt" of "pt-BR.UTF-8@x".
    const std::size_t end = localeCode.find_first_of("_-.@");
    // Without a separator, end is npos and substr takes the whole code.
    std::string code(localeCode.substr(0, end));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [iso, name] : kLanguages) {
        if (iso == code) return name;
    }
    return "Unknown";
}

}  // namespace hole
