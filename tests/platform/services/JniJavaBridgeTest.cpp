/*
 * Covers what the bridge does without a VM: it rejects malformed class names, explains why no Java
 * can be started, hands queued messages to their receivers and builds the default class path. The
 * bridges here get a search that can find no JDK, so a Java installed on the machine cannot change
 * the results. Messages are pushed into the static queue directly, in place of a plugin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/JavaMessageQueue.h"
#include "platform/services/JniJavaBridge.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/TempDataFolder.h"

// The JNI bridge where no JVM may start (this executable keeps leak checking on): what it does
// before any call into Java, and its clear failure when no JDK is found. The calls on a real JVM are
// in JniJavaBridgeJvmTest.

namespace hole {
namespace {

JniJavaBridge::Options NowhereToFindAJdk(const testsupport::TempDataFolder& folder) {
    JniJavaBridge::Options options;
    // Starting from a bare JvmSearch leaves the Java home and the path unset, so the empty
    // temporary folder is the only place to look.
    options.search = JvmSearch{};
    options.search.jdkFolder = folder.path();
    return options;
}

TEST(JniJavaBridge, WithoutAJdkEveryCallFailsSayingWhyAndNoVmStarts) {
    testsupport::TempDataFolder folder;
    JniJavaBridge bridge(NowhereToFindAJdk(folder));
    // The second attempt shows that a failed start is not taken for a running VM: it must fail
    // again with the same reason.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            bridge.FindClass("com.example.Plugin");
            ADD_FAILURE() << "no failure";
        } catch (const JavaError& e) {
            const std::string why = e.what();
            // A build without JNI support passes too, but has to give its own reason.
            EXPECT_NE(why.find(JniJavaBridge::CompiledIn() ? "no Java runtime found" : "no Java bridge"),
                      std::string::npos)
                << why;
        }
    }
    EXPECT_THROW(bridge.CallStatic(JavaClass{"com.example.Plugin"}, "Show", {}), JavaError);
    EXPECT_FALSE(JniJavaBridge::VmRunning());
}

TEST(JniJavaBridge, NamesThatAreNotJavaClassNamesNeverReachTheVm) {
    testsupport::TempDataFolder folder;
    JniJavaBridge bridge(NowhereToFindAJdk(folder));
    // Each name breaks the form in its own way, for example a doubled dot, a slash as separator or
    // a part that starts with a digit. Since no JDK can be found here, getting "not a class name"
    // instead of "no Java runtime found" proves that the name is checked before a VM is looked
    // for.
    for (const char* name : {"", ".a.B", "a..B", "a.B.", "a/B", "a.1B", "a.B;", "a B"}) {
        try {
            bridge.FindClass(name);
            ADD_FAILURE() << name;
        } catch (const JavaError& e) {
            EXPECT_NE(std::string(e.what()).find("not a class name"), std::string::npos)
                << name << ": " << e.what();
        }
    }
    EXPECT_THROW(bridge.CallStaticInt(JavaClass{""}, "ActiveVorlix", {"secret"}), JavaError);
}

TEST(JniJavaBridge, DeliversQueuedMessagesToTheirReceiversInOrder) {
    testsupport::TempDataFolder folder;
    JniJavaBridge bridge(NowhereToFindAJdk(folder));
    JavaMessageQueue::Clear();
    std::vector<std::string> received;
    bridge.SetCallbackReceiver("Helper", [&](std::string_view method, std::string_view message) {
        received.push_back(std::string(method) + ":" + std::string(message));
    });
    JavaMessageQueue::Push({"Helper", "LogEvent", "fullads_end"});
    // No receiver has this name. The message must be dropped with a warning and must not hold up
    // the one queued behind it.
    JavaMessageQueue::Push({"Nobody", "LogEvent", "x"});
    JavaMessageQueue::Push({"Helper", "LogEvent", "fullads_close"});
    EXPECT_TRUE(received.empty()) << "nothing before the delivery";
    // The warning is expected, so it is kept off stderr during the delivery. Clearing the recent
    // lines first makes sure that the one found below comes from this delivery.
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
    bridge.DeliverMessages();
    Log::SetEchoToStderr(true);
    EXPECT_EQ(received, (std::vector<std::string>{"LogEvent:fullads_end", "LogEvent:fullads_close"}));
    EXPECT_TRUE(Log::RecentContains("nobody receives \"Nobody\"", LogChannel::Warning));
    bridge.RemoveCallbackReceiver("Helper");
    // After the removal this message has no receiver, so the count stays at two.
    JavaMessageQueue::Push({"Helper", "LogEvent", "late"});
    bridge.DeliverMessages();
    EXPECT_EQ(received.size(), 2u);
    EXPECT_FALSE(JniJavaBridge::VmRunning());
}

TEST(JniJavaBridge, TheGamesClassPathIsTheEngineClassesThenTheSetting) {
    ServiceSettings settings;
    // The doubled colon makes an empty entry, which must be dropped: the engine classes and the
    // two named paths give three entries, not four.
    settings.SetText("java_class_path", "/opt/plugin.jar::/opt/classes");
    const std::vector<std::string> path = JniJavaBridge::DefaultClassPath(settings);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_NE(path[0].find("java/engine"), std::string::npos) << path[0];
    EXPECT_EQ(path[1], "/opt/plugin.jar");
    EXPECT_EQ(path[2], "/opt/classes");
}

}  // namespace
}  // namespace hole
