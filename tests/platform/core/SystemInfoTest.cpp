/*
 * Tests how locale codes become language names, how the system language is read from the
 * environment, and how a Linux desktop build describes its device. The language test changes
 * process-wide variables through a guard that restores them, so the result does not depend on the
 * user's shell and does not leak into later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/SystemInfo.h"

namespace hole {
namespace {

TEST(SystemInfo, LanguageNamesComeFromTheLanguagePartOfALocaleCode) {
    // Region, encoding and modifier are ignored and case does not matter. The language part is
    // matched whole, though: "english" is not cut down to "en" and gives "Unknown".
    const std::pair<const char*, const char*> cases[] = {
        {"en", "English"},
        {"en_US.UTF-8", "English"},
        {"de_DE", "German"},
        {"pt-BR", "Portuguese"},
        {"fr_CA.UTF-8@euro", "French"},
        {"JA", "Japanese"},
        {"nb_NO", "Norwegian"},
        {"zh_TW", "Chinese"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
        {"english", "Unknown"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(SystemInfo::LanguageName(code), name) << code;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The value is copied before the change because setenv may invalidate the pointer getenv
        // returned. An unset variable leaves old_ empty, which lets the destructor tell it from
        // one set to empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means the variable is removed for the guard's lifetime.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemInfo, TheSystemLanguageFollowsTheUsersLocale) {
    // In the usual gettext lookup these three win over LANG, so a value left in the shell would
    // decide the result.
    ScopedEnv language("LANGUAGE", nullptr);
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    {
        // The inner block ends this guard before the next one saves LANG, so the two do not nest.
        ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(SystemInfo::systemLanguage(), "German");
    }
    ScopedEnv lang("LANG", "C");
    EXPECT_EQ(SystemInfo::systemLanguage(), "Unknown");
}

TEST(SystemInfo, ADesktopBuildDescribesADesktopDevice) {
    EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Desktop);
    EXPECT_EQ(SystemInfo::DeviceTypeName(SystemInfo::deviceType()), "Desktop");
    EXPECT_EQ(SystemInfo::DeviceTypeName(DeviceType::Handheld), "Handheld");
    EXPECT_EQ(SystemInfo::DeviceTypeName(DeviceType::Console), "Console");
    EXPECT_EQ(SystemInfo::DeviceTypeName(DeviceType::Unknown), "Unknown");
    const std::string os = SystemInfo::operatingSystem();
    EXPECT_EQ(os.rfind("Linux ", 0), 0u) << os;
    EXPECT_EQ(os.substr(os.size() - 5), "64bit") << os;
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    EXPECT_FALSE(SystemInfo::deviceName().empty());
}

}  // namespace
}  // namespace hole
