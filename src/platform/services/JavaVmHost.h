#pragma once
// The process's Java VM for the JNI bridge: on Android the app's own VM, on desktop a JVM embedded on
// first use (libjvm found by JvmLocator and loaded at run time, so the game starts without one).
// A VM is started once per process and never shut down: the JVM cannot be started again.
//
// Internal to the JNI bridge (it includes jni.h); compiled only when the build found the JNI
// headers. Classes are loaded through one class loader (the system one on desktop, the app's on
// Android), so any thread can load the plugin's classes.

#include <jni.h>

#include <string>
#include <vector>

#include "platform/services/JvmLocator.h"

namespace hole::jni {

struct VmOptions {
    std::vector<std::string> classPath;  // desktop: folders and jars for the embedded JVM
    JvmSearch search;                    // desktop: where to look for a JDK
};

class JavaVmHost {
public:
    // The calling thread's environment, starting the VM (desktop) or attaching the thread first.
    // Throws JavaError saying why when no VM can be had. The options of the first start hold for
    // the whole process.
    static JNIEnv* Env(const VmOptions& options);
    static bool IsRunning();
    // Android: the VM the app was loaded into (from JNI_OnLoad); used instead of SDL's.
    static void UseVm(JavaVM* vm);

    // A global reference to the class `name` ("a.b.C"), loaded once and kept; throws JavaError
    // (the Java exception cleared) when there is no such class.
    static jclass Class(JNIEnv* env, const std::string& name);

    // Clears the pending exception and describes it ("java.lang.IllegalStateException: text");
    // "" when none was pending.
    static std::string TakeException(JNIEnv* env);
    static std::string ToUtf8(JNIEnv* env, jstring text);
    // A new local Java string; throws JavaError when the VM is out of memory.
    static jstring NewString(JNIEnv* env, const std::string& utf8);
};

}  // namespace hole::jni
