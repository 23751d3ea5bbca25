/*
 * Checks hole::Application's static helpers and the QualitySettings presets: reading and naming
 * platforms, the frame-rate setting, clamping of quality levels, and the advertising-identifier
 * request. Frame rate, quality level and preset names belong to the process rather than to a test
 * object, so a change made in one test is still there for the next; the quality test therefore
 * puts back what it altered. The identifier tests use a fixture with a temporary data folder and
 * go through Settings, from which the identifier is read and handed to a callback.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/storage/Settings.h"
#include "platform/storage/TempDataFolder.h"

using hole::Application;
using hole::Log;
using hole::LogChannel;
using hole::QualitySettings;
using hole::RuntimePlatform;
using hole::Settings;

TEST(Application, ParsesTheCommandLinePlatforms) {
    struct Case {
        const char* text;
        bool ok;
        RuntimePlatform platform;
    };
    // Refused rows list Android because that is the value parsed is preset to. Case is ignored,
    // but the text must match as a whole: "android " with its trailing blank fails, and so does
    // "iphone", although "ios" yields IPhone.
    const Case cases[] = {
        {"desktop", true, RuntimePlatform::Desktop},  {"android", true, RuntimePlatform::Android},
        {"ios", true, RuntimePlatform::IPhone},       {"IOS", true, RuntimePlatform::IPhone},
        {"Android", true, RuntimePlatform::Android},  {"iphone", false, RuntimePlatform::Android},
        {"", false, RuntimePlatform::Android},        {"android ", false, RuntimePlatform::Android},
        {"windows", false, RuntimePlatform::Android},
    };
    for (const Case& c : cases) {
        RuntimePlatform parsed = RuntimePlatform::Android;  // left alone on failure
        EXPECT_EQ(Application::ParsePlatform(c.text, parsed), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(parsed, c.platform) << '"' << c.text << '"';
    }
    // Each name has to be one the parser takes, so the name for IPhone cannot be "iphone", which
    // the table above refuses.
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android, RuntimePlatform::IPhone}) {
        RuntimePlatform parsed = RuntimePlatform::Desktop;
        EXPECT_TRUE(Application::ParsePlatform(Application::PlatformName(p), parsed));
        EXPECT_EQ(parsed, p);
    }
}

TEST(Application, FrameRateBelowOneMeansUnlimited) {
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // The setter does not keep 0 as given; it reads back as -1.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST(QualitySettings, LevelsAreClampedIntoThePresets) {
    ASSERT_EQ(QualitySettings::names().size(), 6u);
    EXPECT_EQ(QualitySettings::names()[0], "Fastest");
    EXPECT_EQ(QualitySettings::names()[5], "Fantastic");
    // Level 3 is expected before this test has set any, so it relies on earlier tests in the
    // process leaving the level alone.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(QualitySettings::CurrentName(), "Good");
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::CurrentName(), "Fantastic");
    QualitySettings::SetQualityLevel(17);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::SetQualityLevel(-2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

    // A copy, so that the SetNames calls below cannot change it and the list can be put back.
    const std::vector<std::string> defaults = QualitySettings::names();
    QualitySettings::SetQualityLevel(4);
    EXPECT_TRUE(QualitySettings::SetNames({"Low", "High"}));
    EXPECT_EQ(QualitySettings::CurrentName(), "High");  // the level in force follows the shorter list
    EXPECT_FALSE(QualitySettings::SetNames({}));
    EXPECT_EQ(QualitySettings::names().size(), 2u);
    // Names go back before the level: with two presets in force, level 3 would be clamped to 1.
    QualitySettings::SetNames(defaults);
    QualitySettings::SetQualityLevel(3);
}

class AdvertisingIdentifier : public ::testing::Test {
protected:
    hole::testsupport::TempDataFolder folder;
};

TEST_F(AdvertisingIdentifier, ComesFromTheSettingsAndAnswersAtOnce) {
    int calls = 0;
    // The starting values differ from the expected ones, so an empty id and false tracking must
    // come from the callback.
    std::string id = "unset";
    bool tracking = true;
    EXPECT_TRUE(Application::RequestAdvertisingIdentifierAsync([&](std::string i, bool t, std::string error) {
        ++calls;
        id = i;
        tracking = t;
        EXPECT_EQ(error, "");
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(id, "");
    EXPECT_FALSE(tracking);

    // Tracking follows the stored id: false while none is set, true once there is one.
    Settings::SetString("hole.advertising_id", "38400000-8cf0-11bd-b23e-10b96e40000d");
    Application::RequestAdvertisingIdentifierAsync([&](std::string i, bool t, std::string) {
        ++calls;
        id = i;
        tracking = t;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(id, "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_TRUE(tracking);
}

TEST_F(AdvertisingIdentifier, AThrowingCallbackIsLogged) {
    Log::SetEchoToStderr(false);
    // Emptied first, so the match below can come only from this request.
    Log::ClearRecent();
    EXPECT_TRUE(Application::RequestAdvertisingIdentifierAsync(
        [](std::string, bool, std::string) { throw std::runtime_error("handler broke"); }));
    EXPECT_TRUE(Log::RecentContains("handler broke", LogChannel::Error));
    // An empty callback is refused with false, whereas one that throws still counts as a request
    // made.
    EXPECT_FALSE(Application::RequestAdvertisingIdentifierAsync(nullptr));
    Log::SetEchoToStderr(true);
}
