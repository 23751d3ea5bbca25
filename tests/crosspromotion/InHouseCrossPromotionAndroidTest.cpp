/*
 * Tests the Java provider by itself on a recording bridge. The fixture builds it around a
 * controller that is never initialized, so each test decides when, or whether, the start routine
 * runs. Requests go from the provider to the plugin class and are read back as recorded calls,
 * while event texts go in through LogEvent and come out as log lines and raised callbacks. Java
 * failures are swallowed inside the start routine but reach the caller from the provider's other
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossPromotionFixture.h"
#include "crosspromotion/InHouseCrossPromotionAndroid.h"

namespace {

using namespace crosspromotiontest;
using Tandrel::CrossPromotion::InHouseCrossPromotionAndroid;
using Tandrel::CrossPromotion::InHouseCrossPromotionHelper;

class InHouseCrossPromotionAndroidTest : public CrossPromotionFixture {
protected:
    InHouseCrossPromotionAndroidTest() : helper(MakeHelper()), provider(*helper) {
        // The start routine sends the identifier it finds on the controller. Activation, which
        // normally comes first, is skipped here, so it is set by hand.
        helper->advertisingId = AdsId;
    }

    // Runs the start routine on the controller, as activation does.
    void StartRoutine() { helper->StartRoutine(provider.Initialize()); }

    // Has to stay declared before provider: members are built in declaration order, and the
    // provider's constructor is given *helper.
    InHouseCrossPromotionHelper* helper;
    InHouseCrossPromotionAndroid provider;
};

TEST_F(InHouseCrossPromotionAndroidTest, IsReadyFromTheFirstStepOfItsStartRoutine) {
    EXPECT_FALSE(provider.IsInterstitialReady());
    hole::Routine routine = provider.Initialize();
    EXPECT_FALSE(provider.IsRewardVideoReady()) << "a routine not yet started has run nothing";
    EXPECT_TRUE(java->Calls().empty());
    // Starting the routine runs its body at once up to its first wait, so the ready state and both
    // plugin calls are visible without stepping a frame.
    helper->StartRoutine(std::move(routine));
    EXPECT_TRUE(provider.IsInterstitialReady());
    EXPECT_TRUE(provider.IsRewardVideoReady());
    EXPECT_EQ(PluginCalls(),
              (std::vector<std::string>{"SetAdsId(" + AdsId + ")", "InitialAds(" + AndroidKey + ")"}));
    EXPECT_EQ(provider.javaClass.Name, PluginClass);
    EXPECT_EQ(provider.PackageClassName, PluginClass);
    std::vector<std::string> lines;
    for (const hole::LogLine& line : hole::Log::Recent()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"[CrossPromotion: ] Init 0 ", "[CrossPromotion: ] Init "}));
    // It lasts one more second, then ends.
    EXPECT_EQ(engine->routines().Count(), 1u);
    // Seventy frames cover the remaining second as long as a test frame lasts at least 1/70 s,
    // about 14.3 ms. With a shorter frame step the routine would still be counted below.
    StepFrames(70);
    EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(InHouseCrossPromotionAndroidTest, FailingPluginCallsInTheStartRoutineAreDroppedSilently) {
    // The empty name makes every call fail; the other two rounds fail one call each, so the
    // handling of either call is also tried while the other succeeds.
    for (const char* failing : {"", "SetAdsId", "InitialAds"}) {
        SCOPED_TRACE(failing);
        java->SetFailing(failing, true);
        hole::Log::ClearRecent();
        StartRoutine();
        EXPECT_TRUE(provider.IsInterstitialReady());
        EXPECT_EQ(LogCount(""), 0u) << "no error line";
        EXPECT_EQ(LogCount("", hole::LogChannel::Warning), 0u);
        // Taken back in each round, so that the next one fails only the call it names.
        java->SetFailing(failing, false);
    }
}

TEST_F(InHouseCrossPromotionAndroidTest, CallsOutsideTheStartRoutinePassJavaFailuresToTheirCaller) {
    java->SetFailing("ShowRewardAds", true);
    EXPECT_THROW(provider.ShowRewardVideo(), hole::JavaError);
    // From here on every Java call fails, whichever method is named, so three unlike calls can be
    // checked without naming each one.
    java->SetFailing("", true);
    EXPECT_THROW(provider.ActiveVorlix("a;b;c;d;key;True;;;;;;;;;"), hole::JavaError);
    EXPECT_THROW(provider.ShowInterstitial(), hole::JavaError);
    EXPECT_THROW(provider.SetCurrentVersion(), hole::JavaError);
}

TEST_F(InHouseCrossPromotionAndroidTest, EveryCallGoesToThePluginClassWithItsExactArguments) {
    provider.ActiveVorlix("id;pkg;1;App;" + AndroidKey + ";True;m;n;Desktop;os;English;10.1.2.3;;;");
    provider.ShowInterstitial();
    provider.ShowRewardVideo();
    provider.ShowBanner();
    provider.SetCurrentBundleId();
    provider.SetCurrentAppName();
    provider.SetCurrentVersion();
    // The eighth recorded call comes from here: ActiveLog reaches the plugin as a second
    // SetCurrentBundleId, and its argument false appears nowhere in the record.
    provider.ActiveLog(false);
    EXPECT_EQ(PluginCalls(),
              (std::vector<std::string>{
                  "ActiveVorlix(id;pkg;1;App;" + AndroidKey + ";True;m;n;Desktop;os;English;10.1.2.3;;;)",
                  "ShowIntertitialAds()",
                  "ShowRewardAds()",
                  "ShowBannerAds()",
                  "SetCurrentBundleId(com.tandrel.hole;)",
                  "SetCurrentAppName(Hole)",
                  "SetCurrentVersion(0.1.0)",
                  "SetCurrentBundleId(com.tandrel.hole;)",
              }));
    // The plugin gets the key in full, as the first recorded call shows, while the log line
    // carries the same text with its fifth field emptied: "App;" is followed directly by ";True".
    EXPECT_TRUE(
        LogHas("[CrossPromotion: ] active vorlix  id;pkg;1;App;;True;m;n;Desktop;os;English;10.1.2.3;;;",
               hole::LogChannel::Message));
    for (const char* line :
         {"[CrossPromotion: ] show intertitial ads ", "[CrossPromotion: ] show reward video ads ",
          "[CrossPromotion: ] show banner ads "}) {
        EXPECT_TRUE(LogHas(line, hole::LogChannel::Message)) << line;
    }
    EXPECT_EQ(provider.Name(), "CrossPromotion");
}

// line and raised are either both filled or both empty. The test looks at the first character of
// raised to choose its branch, so a row must use "" and not a null pointer.
struct ProviderEventCase {
    const char* text;
    const char* line;    // the handler's line, or "" when the text is only logged
    const char* raised;  // the callback raised, or ""
};

TEST_F(InHouseCrossPromotionAndroidTest, EndAndCloseTextsRaiseTheirCallbacksOtherTextsAreOnlyLogged) {
    const ProviderEventCase cases[] = {
        {"videoads_end", "[CrossPromotion: ] vorlix OnRewardVideoEnded ", "OnRewardedVideoAdEnded"},
        {"videoads_close", "[CrossPromotion: ] vorlix OnRewardVideoClosed ", "OnRewardVideoClosed"},
        {"fullads_end", "[CrossPromotion: ] vorlix OnIntertitialEnd ", "OnInterstitialEnd"},
        {"fullads_close", "[CrossPromotion: ] vorlix OnIntertitialClosed ", "OnInterstitialClosed"},
        {"fullads_error", "", ""},
        {"videoads_error", "", ""},
        {"fullads_close ", "", ""},
    };
    // All four callbacks write their names into one list, so a text that raises the wrong
    // callback, or two of them, fails the comparison as surely as one that raises none.
    std::vector<std::string> raised;
    provider.OnRewardedVideoAdEnded.Add([&] { raised.push_back("OnRewardedVideoAdEnded"); });
    provider.OnRewardVideoClosed.Add([&] { raised.push_back("OnRewardVideoClosed"); });
    provider.OnInterstitialEnd.Add([&] { raised.push_back("OnInterstitialEnd"); });
    provider.OnInterstitialClosed.Add([&] { raised.push_back("OnInterstitialClosed"); });
    for (const ProviderEventCase& c : cases) {
        SCOPED_TRACE(c.text);
        raised.clear();
        hole::Log::ClearRecent();
        // The received text is logged first and the handler's line second. "fullads_close " with
        // its trailing space gets only the first line, which shows that the texts are compared
        // exactly.
        provider.LogEvent(c.text);
        const auto lines = hole::Log::Recent();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].text, std::string("[CrossPromotion: ] callback from Android ") + c.text);
        if (*c.raised) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[1].text, c.line);
            EXPECT_EQ(raised, std::vector<std::string>{c.raised});
        } else {
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_TRUE(raised.empty());
        }
    }
}

}  // namespace
