/*
 * Runs the controller and its Java provider against a test plugin class inside a real JVM. Calls
 * go from the controller through the JNI bridge to the plugin, which records them, and the tests
 * read that record back as messages. Events travel the other way: Java threads put them into the
 * message queue, and they reach the controller while the engine steps on the test's thread.
 * Settings and bridge have to be in place before the controller is created and initialized.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CrossPromotionFixture.h"
#include "crosspromotion/ActivationParams.h"
#include "platform/core/SystemInfo.h"
#include "platform/services/JavaMessageQueue.h"
#include "platform/services/JniJavaBridge.h"
#include "platform/services/ServicesSystem.h"
#include "support/JvmTestSupport.h"

// The controller and its Java provider on a real JVM, against the test plugin: what the plugin
// receives, and what it sends back.

namespace {

using namespace crosspromotiontest;
using Tandrel::CrossPromotion::InHouseCrossPromotionHelper;

// The base constructor has already installed a recording bridge and another plugin class name;
// SetUp replaces both. The base's PluginCalls() reads that recorder and so sees nothing of these
// tests, which is why ReceivedByPlugin takes its place.
class CrossPromotionJvmTest : public CrossPromotionFixture {
protected:
    void SetUp() override {
        SKIP_WITHOUT_JVM();
        hole::ServiceSettings settings;
        settings.SetText("cross_promotion_secret_key_android", AndroidKey);
        settings.SetText("ads_plugin_java_class", hole::test::TestPluginClass);
        hole::Services::SetSettings(settings);
        bridge =
            std::make_shared<hole::JniJavaBridge>(hole::JniJavaBridge::Options{hole::test::TestClassPath()});
        hole::Services::SetJava(bridge);
        // The queue is static and the plugin is driven through static calls, so both are emptied
        // here; otherwise messages or calls left by an earlier test in the same process would be
        // counted.
        hole::JavaMessageQueue::Clear();
        plugin = bridge->FindClass(hole::test::TestPluginClass);
        bridge->CallStatic(plugin, "Reset", {});
        engine->AddSystem(std::make_unique<hole::ServicesSystem>());
        helper = MakeHelper();
    }

    std::vector<std::string> ReceivedByPlugin() {
        std::vector<std::string> calls;
        // ReportCalls sends one message for each recorded call, and DeliverMessages hands them to
        // this receiver at once, without a frame. The receiver writes to a local vector by
        // reference, so it must be removed before the function returns.
        bridge->SetCallbackReceiver(
            "Probe", [&](std::string_view, std::string_view message) { calls.emplace_back(message); });
        bridge->CallStatic(plugin, "ReportCalls", {"Probe"});
        bridge->DeliverMessages();
        bridge->RemoveCallbackReceiver("Probe");
        return calls;
    }

    // Steps frames until `done` or ten seconds have passed.
    template <class Done>
    void StepUntil(Done done) {
        // The deadline turns a lost message into a failed test instead of a hang. Running out of
        // time is not reported here, so the caller has to check its condition again afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine->Step();
        }
    }

    // Looks for the Android key because it is the one these settings carry. Activation logs its
    // parameter text, so a line that showed the key field unmasked would be found here.
    static bool LogShowsAKey() {
        for (const hole::LogLine& line : hole::Log::Recent()) {
            if (line.text.find(AndroidKey) != std::string::npos) return true;
        }
        return false;
    }

    std::shared_ptr<hole::JniJavaBridge> bridge;
    hole::JavaClass plugin;
    InHouseCrossPromotionHelper* helper = nullptr;
};

TEST_F(CrossPromotionJvmTest, ThePluginReceivesTheActivationTheStartAndTheShowRequestsInOrder) {
    helper->Initialize();
    helper->ShowIntertitialAds([](bool) {});
    helper->ShowRewardVideoAds([](bool) {});
    helper->ShowRewardBannerAds([](bool) {});
    const std::vector<std::string> calls = ReceivedByPlugin();
    // Initialize accounts for three calls (ActiveVorlix, SetAdsId, InitialAds) and each show
    // request for one. The plugin reports a call as its method name, a line feed and the argument,
    // or as the bare name when there is no argument.
    ASSERT_EQ(calls.size(), 6u);
    // The device fields differ from machine to machine, so they are read from the same source the
    // controller uses. As both sides of the first comparison go through ToString, the start and
    // the end of the text are also checked against literals.
    Tandrel::CrossPromotion::ActivationParams expected;
    expected.advertisingId = AdsId;
    expected.packageIdentifier = "com.tandrel.hole";
    expected.version = "0.1.0";
    expected.productName = "Hole";
    expected.secretKey = AndroidKey;
    expected.deviceModel = hole::SystemInfo::deviceModel();
    expected.deviceName = hole::SystemInfo::deviceName();
    expected.deviceType = "Desktop";
    expected.operatingSystem = hole::SystemInfo::operatingSystem();
    expected.systemLanguage = hole::SystemInfo::systemLanguage();
    expected.ipv4Address = "10.1.2.3";
    EXPECT_EQ(calls[0], "ActiveVorlix\n" + expected.ToString());
    EXPECT_EQ(
        calls[0].rfind("ActiveVorlix\n" + AdsId + ";com.tandrel.hole;0.1.0;Hole;" + AndroidKey + ";True;", 0),
        0u);
    EXPECT_EQ(calls[0].substr(calls[0].size() - 12), ";10.1.2.3;;;") << calls[0];
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.end()),
              (std::vector<std::string>{"SetAdsId\n" + AdsId, "InitialAds\n" + AndroidKey,
                                        "ShowIntertitialAds", "ShowRewardAds", "ShowBannerAds"}));
    EXPECT_FALSE(LogShowsAKey());
}

// The plugin sends from threads of its own.
class CrossPromotionJvmThreads : public CrossPromotionJvmTest {};

TEST_F(CrossPromotionJvmThreads, AnEventSentFromAJavaThreadCompletesTheRequestOnTheMainThread) {
    helper->Initialize();
    std::optional<bool> result;
    std::thread::id completedOn;
    // The completion writes these locals without a lock. That holds because it runs inside
    // engine->Step() on this thread, not on the Java thread that sent the event, and the last
    // expectation checks just that.
    helper->ShowIntertitialAds([&](bool closed) {
        result = closed;
        completedOn = std::this_thread::get_id();
    });
    // Either text completes the request with true, and the one that comes second finds nothing
    // pending, so the result does not depend on which sender thread is faster.
    bridge->CallStatic(plugin, "SendEventFromThread",
                       {"InHouseCrossPromotionHelper", "LogEvent", "fullads_end"});
    bridge->CallStatic(plugin, "SendEventFromThread",
                       {"InHouseCrossPromotionHelper", "LogEvent", "fullads_close"});
    StepUntil([&] { return result.has_value(); });
    ASSERT_TRUE(result.has_value()) << "no completion within ten seconds";
    EXPECT_TRUE(*result);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
}

// The process ends with a plugin thread still sending: the queue it sends into must outlive the
// process's static destructors (a fault here shows as the sanitizers' report at exit).
TEST_F(CrossPromotionJvmThreads, APluginStillSendingWhileTheGameExitsIsNoFault) {
    bridge->CallStatic(plugin, "SendEventsUntilExit", {"InHouseCrossPromotionHelper", "LogEvent", "late"});
    // No frames: the messages stay queued, and the sender keeps going.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // More than a hundred waiting messages prove that the sender runs continuously rather than
    // having sent once. The test then ends while that thread is still alive.
    while (hole::JavaMessageQueue::Count() <= 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(hole::JavaMessageQueue::Count(), 100u);
}

// Calls the controller's show request from its frame hook, as game code would.
class ShowFromUpdate : public hole::Component {
public:
    // The flag is cleared before the request, because the request may throw out of Update; cleared
    // afterwards, it would stay set and repeat the request in the next frame.
    void Update() override {
        if (!pending) return;
        pending = false;
        InHouseCrossPromotionHelper::Instance()->ShowIntertitialAds([](bool) {});
    }
    bool pending = false;
};

TEST_F(CrossPromotionJvmTest, JavaExceptionsOfThePluginAreLoggedOrDroppedAndTheGameGoesOn) {
    bridge->CallStatic(plugin, "FailNext", {"InitialAds"});
    hole::Log::ClearRecent();
    helper->Initialize();
    EXPECT_TRUE(helper->IsAdsProviderInitialized("Crosspromotion")) << "the start routine drops the failure";
    EXPECT_EQ(LogCount(""), 0u) << "silently";

    // The request is made from a component so that the Java failure leaves through the engine's
    // frame, which logs it and carries on. Thrown straight into the test body, it would end the
    // test.
    auto* caller = engine->CreateObject("Game")->AddComponent<ShowFromUpdate>();
    bridge->CallStatic(plugin, "FailNext", {"ShowIntertitialAds"});
    caller->pending = true;
    StepFrames(1);
    EXPECT_TRUE(LogHas("java.lang.IllegalStateException: ShowIntertitialAds failed on request"));
    caller->pending = true;
    StepFrames(2);
    const std::vector<std::string> calls = ReceivedByPlugin();
    // Guards the end() - 2 below, which is undefined on a shorter list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"ShowIntertitialAds", "ShowIntertitialAds"}))
        << "the failed call was made, and the next one went through";
    EXPECT_FALSE(LogShowsAKey());
}

}  // namespace
