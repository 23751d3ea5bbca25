/*
 * Checks that flat service settings are read from JSON text or a file, and that loading replaces
 * what was there, even when it fails. Log lines are part of the contract: a failed load must name
 * its file, while a loaded value must not show up in any line. One test reads the settings file in
 * the source tree itself.
 */
#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include "platform/services/ServiceSettings.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

using testsupport::TempDataFolder;
using testsupport::WriteFile;

TEST(ServiceSettings, ReadsTextsNumbersAndFlagsAbsentKeysAreEmpty) {
    ServiceSettings settings;
    ASSERT_TRUE(
        settings.LoadFromText(R"({"key": "abc", "n": 5, "on": true, "off": false, "nested": {"a": 1}})"));
    EXPECT_EQ(settings.Text("key"), "abc");
    EXPECT_EQ(settings.Text("n"), "5");
    EXPECT_TRUE(settings.Flag("on"));
    EXPECT_FALSE(settings.Flag("off"));
    EXPECT_EQ(settings.Text("missing"), "");
    EXPECT_FALSE(settings.Flag("missing"));
    // The nested object does not make the load fail; its key is simply left out.
    EXPECT_FALSE(settings.Has("nested"));
}

TEST(ServiceSettings, MissingOrBrokenFileGivesEmptySettingsAndNamesTheFile) {
    Log::SetEchoToStderr(false);
    TempDataFolder folder;
    WriteFile(folder.path() / "broken.json", "{\"key\": ");
    WriteFile(folder.path() / "array.json", "[1, 2]");
    for (const char* name : {"absent.json", "broken.json", "array.json"}) {
        ServiceSettings settings;
        // Puts in an old value so the test can tell a failed load that empties the settings from
        // one that leaves them untouched.
        settings.SetText("key", "old");
        // Cleared for each file, so the warning must come from this load.
        Log::ClearRecent();
        EXPECT_FALSE(settings.Load(folder.path() / name)) << name;
        EXPECT_EQ(settings.Text("key"), "") << name;
        EXPECT_TRUE(Log::RecentContains(name, LogChannel::Warning)) << name;
    }
    Log::SetEchoToStderr(true);
}

TEST(ServiceSettings, CommittedFileHoldsPlaceholdersAndTheClientSwitchesOff) {
    ServiceSettings settings;
    ASSERT_TRUE(settings.Load(hole::test::SourceDir() / "config" / "services.json"));
    for (const char* key : {"ad_mediation_app_key_android", "ad_mediation_app_key_ios", "attribution_dev_key",
                            "ios_store_app_id"}) {
        // An absent key would read as empty text, so this also requires each key to be there.
        // Putting a real key in the file makes the test fail.
        EXPECT_EQ(settings.Text(key), "dev-placeholder") << key;
    }
    // An absent flag reads as false too, so these switches may be either off or left out.
    EXPECT_FALSE(settings.Flag("dependency_check_fails"));
    EXPECT_FALSE(settings.Flag("ad_load_fails"));
}

TEST(ServiceSettings, LoadingNeverLogsAValue) {
    Log::SetEchoToStderr(false);
    TempDataFolder folder;
    WriteFile(folder.path() / "s.json", R"({"attribution_dev_key": "SECRET123"})");
    Log::ClearRecent();
    ServiceSettings settings;
    ASSERT_TRUE(settings.Load(folder.path() / "s.json"));
    for (const LogLine& line : Log::Recent()) EXPECT_EQ(line.text.find("SECRET123"), std::string::npos);
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace hole
