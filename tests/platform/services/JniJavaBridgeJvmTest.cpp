/*
 * Calls a test plugin in a real JVM through the bridge and checks what arrived by having the
 * plugin report its recorded calls back as messages. Each fixture test makes its own bridge, but
 * the VM, the message queue and the plugin's static state belong to the process, so SetUp clears
 * the queue and resets the plugin. Messages from Java wait in the queue until DeliverMessages
 * hands them to the receivers on the calling thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/JavaMessageQueue.h"
#include "platform/services/JniJavaBridge.h"
#include "support/JvmTestSupport.h"

// The JNI bridge on a real JVM, against the test plugin of tests/support/java.

namespace hole {
namespace {

using test::TestPluginClass;

class JniJavaBridgeJvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_JVM();
        // The queue is static: messages left over from an earlier test would otherwise reach this
        // test's receivers.
        JavaMessageQueue::Clear();
        bridge = std::make_unique<JniJavaBridge>(JniJavaBridge::Options{test::TestClassPath()});
        plugin = bridge->FindClass(TestPluginClass);
        bridge->CallStatic(plugin, "Reset", {});
    }

    // The calls the plugin recorded, each "Method\narg…", reported back through the messenger.
    std::vector<std::string> PluginCalls() {
        std::vector<std::string> calls;
        bridge->SetCallbackReceiver("Probe", [&](std::string_view method, std::string_view message) {
            if (method == "Call") calls.emplace_back(message);
        });
        bridge->CallStatic(plugin, "ReportCalls", {"Probe"});
        bridge->DeliverMessages();
        // The receiver holds a reference to the local vector, so it must be gone before this
        // method returns; a later delivery would write to a dead object.
        bridge->RemoveCallbackReceiver("Probe");
        return calls;
    }

    std::unique_ptr<JniJavaBridge> bridge;
    JavaClass plugin;
};

TEST_F(JniJavaBridgeJvmTest, StaticCallsReachThePluginWithTheirStringsExact) {
    const std::string params = "id;com.tandrel.hole;0.1.0;Hole;k;True;Grüße 日本 \xF0\x9F\x98\x80;;;";
    bridge->CallStatic(plugin, "SetAdsId", {"ad-id"});
    EXPECT_EQ(bridge->CallStaticInt(plugin, "ActiveVorlix", {params}), 1);
    bridge->CallStatic(plugin, "ShowIntertitialAds", {});
    bridge->CallStatic(plugin, "SetCurrentAppName", {""});
    EXPECT_EQ(PluginCalls(), (std::vector<std::string>{"SetAdsId\nad-id", "ActiveVorlix\n" + params,
                                                       "ShowIntertitialAds", "SetCurrentAppName\n"}));
    // Only the four calls above count: neither ReportCalls, made inside PluginCalls, nor CallCount
    // adds to the record, and reporting does not empty it.
    EXPECT_EQ(bridge->CallStaticInt(plugin, "CallCount", {}), 4);
}

TEST_F(JniJavaBridgeJvmTest, MissingClassesAndMethodsAreJavaErrorsAndTheVmGoesOn) {
    try {
        bridge->FindClass("hole.testplugin.NoSuchPlugin");
        ADD_FAILURE() << "no failure";
    } catch (const JavaError& e) {
        EXPECT_NE(std::string(e.what()).find("class not found: hole.testplugin.NoSuchPlugin"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(bridge->CallStatic(plugin, "NoSuchMethod", {}), JavaError);
    EXPECT_THROW(bridge->CallStatic(plugin, "SetAdsId", {"a", "b"}), JavaError) << "no two-string SetAdsId";
    EXPECT_THROW(bridge->CallStatic(plugin, "ActiveVorlix", {"x"}), JavaError) << "it returns an int";
    // This call follows four failures. It works only if none of them left a Java exception
    // pending, and the record below shows that no failed call reached the plugin.
    bridge->CallStatic(plugin, "ShowBannerAds", {});
    EXPECT_EQ(PluginCalls(), std::vector<std::string>{"ShowBannerAds"});
}

TEST_F(JniJavaBridgeJvmTest, AJavaExceptionIsClearedAndThrownOnWithoutTheArguments) {
    // FailNext arms one failure of the named method: further down, the first ActiveVorlix after it
    // throws and the second returns 1.
    bridge->CallStatic(plugin, "FailNext", {"InitialAds"});
    try {
        bridge->CallStatic(plugin, "InitialAds", {"SECRET-ARGUMENT-91"});
        ADD_FAILURE() << "no failure";
    } catch (const JavaError& e) {
        const std::string what = e.what();
        EXPECT_NE(
            what.find("hole.testplugin.InHouseAdsPlugin.InitialAds threw java.lang.IllegalStateException: "
                      "InitialAds failed on request"),
            std::string::npos)
            << what;
        EXPECT_EQ(what.find("SECRET-ARGUMENT-91"), std::string::npos) << what;
    }
    // The exception is no longer pending: the next calls work.
    bridge->CallStatic(plugin, "FailNext", {"ActiveVorlix"});
    EXPECT_THROW(bridge->CallStaticInt(plugin, "ActiveVorlix", {"p"}), JavaError);
    EXPECT_EQ(bridge->CallStaticInt(plugin, "ActiveVorlix", {"p"}), 1);
    EXPECT_EQ(PluginCalls().size(), 3u);
}

// The plugin sends from a thread of its own.
class JniJavaBridgeJvmThreads : public JniJavaBridgeJvmTest {};

TEST_F(JniJavaBridgeJvmThreads, MessagesFromAJavaThreadAreDeliveredOnTheMainThreadByDeliverMessages) {
    // Neither vector needs a lock, because the receiver runs inside DeliverMessages on this thread
    // and the Java thread only fills the queue.
    std::vector<std::string> received;
    std::vector<std::thread::id> threads;
    bridge->SetCallbackReceiver("Helper", [&](std::string_view method, std::string_view message) {
        received.push_back(std::string(method) + ":" + std::string(message));
        threads.push_back(std::this_thread::get_id());
    });
    bridge->CallStatic(plugin, "SendEventFromThread", {"Helper", "LogEvent", "fullads_close"});
    bridge->CallStatic(plugin, "SendEvent", {"Helper", "LogEvent", "Cpro_loaded"});
    // The Java thread queues its message at an unknown moment, so the test polls for both. The
    // deadline of ten seconds turns a lost message into a failed size check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (JavaMessageQueue::Count() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(received.empty()) << "nothing is delivered outside DeliverMessages";
    bridge->DeliverMessages();
    ASSERT_EQ(received.size(), 2u);
    // The order of the two messages is left open, since one of them comes from another thread.
    EXPECT_NE(std::find(received.begin(), received.end(), "LogEvent:fullads_close"), received.end());
    EXPECT_NE(std::find(received.begin(), received.end(), "LogEvent:Cpro_loaded"), received.end());
    for (const std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(JniJavaBridgeJvmStart, TheVmStartsOnTheFirstCallIntoJavaNotBefore) {
    SKIP_WITHOUT_JVM();
    // VmRunning speaks for the whole process, so the moment of the start can be seen only if no
    // earlier test has already caused it.
    if (JniJavaBridge::VmRunning()) GTEST_SKIP() << "an earlier test of this process started the JVM";
    JniJavaBridge bridge(JniJavaBridge::Options{test::TestClassPath()});
    bridge.SetCallbackReceiver("Helper", [](std::string_view, std::string_view) {});
    // Registering a receiver and delivering an empty queue need no Java, so the VM must still be
    // down after both.
    bridge.DeliverMessages();
    EXPECT_FALSE(JniJavaBridge::VmRunning());
    bridge.FindClass(TestPluginClass);
    EXPECT_TRUE(JniJavaBridge::VmRunning());
}

}  // namespace
}  // namespace hole
