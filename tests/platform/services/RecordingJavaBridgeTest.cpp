#include <gtest/gtest.h>

#include "platform/services/RecordingJavaBridge.h"

namespace hole {
namespace {

TEST(RecordingJavaBridge, RecordsStaticCallsAsClassMethodArgs) {
    RecordingJavaBridge bridge;
    const JavaClass plugin = bridge.FindClass("com.example.InHouseAdsPlugin");
    bridge.CallStatic(plugin, "SetAdsId", {"ad-id"});
    bridge.CallStatic(plugin, "ShowIntertitialAds", {});
    // The result is tied to the method name and must be set before the call. "Other" has none, so
    // it returns 0.
    bridge.SetIntResult("ActiveVorlix", 3);
    EXPECT_EQ(bridge.CallStaticInt(plugin, "ActiveVorlix", {"a;b", "c"}), 3);
    EXPECT_EQ(bridge.CallStaticInt(plugin, "Other", {}), 0);
    // Arguments are joined with a comma and a space and are not quoted or escaped, so "a;b"
    // appears as it was passed.
    EXPECT_EQ(bridge.Calls(), (std::vector<std::string>{
                                  "com.example.InHouseAdsPlugin.SetAdsId(ad-id)",
                                  "com.example.InHouseAdsPlugin.ShowIntertitialAds()",
                                  "com.example.InHouseAdsPlugin.ActiveVorlix(a;b, c)",
                                  "com.example.InHouseAdsPlugin.Other()",
                              }));
}

// The bridge records every call of a session (the ads plugin is asked once per level): only the
// newest are kept, so a long run does not grow.
TEST(RecordingJavaBridge, ALongSessionKeepsOnlyTheNewestCalls) {
    RecordingJavaBridge bridge;
    const JavaClass plugin = bridge.FindClass("p.Plugin");
    const int calls = 50000;
    for (int i = 0; i < calls; ++i) bridge.CallStatic(plugin, "Show", {std::to_string(i)});
    const std::vector<std::string> kept = bridge.Calls();
    ASSERT_LE(kept.size(), 4096u);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), "p.Plugin.Show(" + std::to_string(calls - 1) + ")");
    // The kept calls must be the latest ones in an unbroken run: with 4096 kept, for example, the
    // first would be number 50000 - 4096 = 45904.
    EXPECT_EQ(kept.front(), "p.Plugin.Show(" + std::to_string(calls - static_cast<int>(kept.size())) + ")");
}

TEST(RecordingJavaBridge, FailingCallsAndClassesThrowJavaErrors) {
    RecordingJavaBridge bridge;
    EXPECT_THROW(bridge.FindClass(""), JavaError);
    const JavaClass plugin = bridge.FindClass("p.Plugin");
    bridge.SetFailing("InitialAds", true);
    EXPECT_THROW(bridge.CallStatic(plugin, "InitialAds", {"k"}), JavaError);
    // The call is recorded before the failure is thrown, so code that swallows the error can still
    // be checked for having made the call.
    EXPECT_EQ(bridge.Calls().size(), 1u) << "the failed call was still made";
    bridge.SetFailing("InitialAds", false);
    EXPECT_NO_THROW(bridge.CallStatic(plugin, "InitialAds", {"k"}));
    bridge.SetFailing("", true);
    EXPECT_THROW(bridge.FindClass("p.Plugin"), JavaError);
    EXPECT_THROW(bridge.CallStatic(JavaClass{}, "X", {}), JavaError);
}

TEST(RecordingJavaBridge, RaisedCallbacksReachTheirReceiver) {
    RecordingJavaBridge bridge;
    std::vector<std::string> seen;
    // Copies both views into strings, since they need not stay valid after the callback returns.
    bridge.SetCallbackReceiver("CrossPromotion", [&](std::string_view method, std::string_view message) {
        seen.push_back(std::string(method) + ":" + std::string(message));
    });
    EXPECT_TRUE(bridge.RaiseCallback("CrossPromotion", "LogEvent", "fullads_close"));
    // The return value tells whether a receiver was registered under that name. Without one the
    // message is dropped without an error.
    EXPECT_FALSE(bridge.RaiseCallback("Nobody", "LogEvent", "x"));
    bridge.RemoveCallbackReceiver("CrossPromotion");
    EXPECT_FALSE(bridge.RaiseCallback("CrossPromotion", "LogEvent", "fullads_end"));
    EXPECT_EQ(seen, (std::vector<std::string>{"LogEvent:fullads_close"}));
}

}  // namespace
}  // namespace hole
