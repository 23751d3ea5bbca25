#pragma once
// The Java bridge over JNI: class handles by fully qualified name and static calls with string
// arguments on a real Java VM, the app's own on Android and an embedded JVM on desktop (OpenJDK 17,
// found through $JAVA_HOME, the `java` on $PATH or /usr/lib/jvm).
//
// The VM is started on the first call that needs Java (FindClass, CallStatic*), never by creating
// the bridge or setting receivers. Without a VM, or in a build configured without the JNI headers,
// every call throws JavaError saying why. A Java exception raised by a call is always cleared here
// and thrown on as JavaError ("java: a.b.C.Method threw java.lang.X: text"); no message and no log
// line of the bridge carries a call's arguments, which may hold keys.
//
// Messages from Java: a plugin calls hole.engine.JavaMessages.SendMessage(receiver, method,
// message) from any of its threads; DeliverMessages hands them to the receivers on the main thread
// (Services::Pump calls it once a frame). Main thread only, apart from what Java sends.

#include <map>
#include <string>
#include <vector>

#include "platform/services/JavaBridge.h"
#include "platform/services/JvmLocator.h"

namespace hole {

class ServiceSettings;

class JniJavaBridge : public JavaBridge {
public:
    struct Options {
        // Desktop: folders and jars the embedded JVM loads classes from.
        std::vector<std::string> classPath;
        // Desktop: where the JDK is looked for.
        JvmSearch search = JvmSearch::FromEnvironment();
    };

    explicit JniJavaBridge(Options options);
    ~JniJavaBridge() override;

    // --- What this build and process have --------------------------------------------------
    // Whether the build found the JNI headers (false: every call throws JavaError).
    static bool CompiledIn();
    // Whether the process's VM is running (started by a first call).
    static bool VmRunning();
    // The game's class path: the engine's Java classes beside the executable (java/engine), then
    // the build setting "java_class_path" (':'-separated).
    static std::vector<std::string> DefaultClassPath(const ServiceSettings& settings);

    // --- JavaBridge ---------------------------------------------------------------------------
    JavaClass FindClass(std::string_view className) override;
    void CallStatic(const JavaClass& javaClass, std::string_view method,
                    const std::vector<std::string>& args) override;
    int CallStaticInt(const JavaClass& javaClass, std::string_view method,
                      const std::vector<std::string>& args) override;
    void SetCallbackReceiver(std::string_view receiverName, Receiver receiver) override;
    void RemoveCallbackReceiver(std::string_view receiverName) override;
    void DeliverMessages() override;

private:
    int Call(const JavaClass& javaClass, std::string_view method, const std::vector<std::string>& args,
             bool returnsInt);

    Options options_;
    std::map<std::string, Receiver, std::less<>> receivers_;
};

}  // namespace hole
