/*
 * Carries out the bridge's calls by class name and hands waiting Java messages to C++ receivers.
 * FindClass and both static calls check the name, get the thread's environment from JavaVmHost and
 * resolve the class through its cache; the static calls share Call, which builds the signature,
 * converts the arguments and turns a Java exception into JavaError. In the other direction,
 * DeliverMessages empties the process-wide queue and looks up each receiver by name in this
 * bridge's own map. Without JNI headers the calls into Java throw, while receivers still work.
 */
#include "platform/services/JniJavaBridge.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/JavaMessageQueue.h"
#include "platform/services/ServiceSettings.h"

#ifdef HOLE_HAS_JNI
#include "platform/services/JavaVmHost.h"
#endif

namespace hole {
namespace {

// "a.b.C" or "a.b.C$Inner": Java identifiers joined by dots. Anything else never reaches the VM.
bool IsClassName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.back() == '.') return false;
    // Starting with a dot puts the first character under the same rule as one after a dot: "a1.B"
    // passes, while "1a.B", "a.1B" and "a..B" are refused.
    char previous = '.';
    for (const char c : name) {
        const bool part = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
        if (!part && c != '.') return false;
        if (c == '.' && previous == '.') return false;
        if (previous == '.' && std::isdigit(static_cast<unsigned char>(c))) return false;
        previous = c;
    }
    return true;
}

#ifdef HOLE_HAS_JNI
jni::VmOptions VmOptionsOf(const JniJavaBridge::Options& options) {
    return jni::VmOptions{options.classPath, options.search};
}

// The JNI signature of a static method taking `count` strings.
std::string Signature(std::size_t count, bool returnsInt) {
    // Two strings and an int result give "(Ljava/lang/String;Ljava/lang/String;)I".
    std::string signature = "(";
    for (std::size_t i = 0; i < count; ++i) signature += "Ljava/lang/String;";
    return signature + (returnsInt ? ")I" : ")V");
}
#else
[[noreturn]] void NoJni() {
    throw JavaError("java: this build has no Java bridge (no JDK was found when it was configured)");
}
#endif

}  // namespace

JniJavaBridge::JniJavaBridge(Options options) : options_(std::move(options)) {}

JniJavaBridge::~JniJavaBridge() = default;

bool JniJavaBridge::CompiledIn() {
#ifdef HOLE_HAS_JNI
    return true;
#else
    return false;
#endif
}

bool JniJavaBridge::VmRunning() {
#ifdef HOLE_HAS_JNI
    return jni::JavaVmHost::IsRunning();
#else
    return false;
#endif
}

std::vector<std::string> JniJavaBridge::DefaultClassPath(const ServiceSettings& settings) {
    std::vector<std::string> classPath;
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the engine's folder is left out and the configured entries are
    // still added.
    if (!error) classPath.push_back((executable.parent_path() / "java" / "engine").string());
    const std::string extra = settings.Text("java_class_path");
    std::size_t start = 0;
    // Empty entries are skipped: ":a::b" adds "a" and "b". The last piece has no colon after it,
    // so its end is the text's size, and the next start lies one past that and ends the loop.
    while (start <= extra.size()) {
        const std::size_t end = std::min(extra.find(':', start), extra.size());
        if (end > start) classPath.push_back(extra.substr(start, end - start));
        start = end + 1;
    }
    return classPath;
}

JavaClass JniJavaBridge::FindClass(std::string_view className) {
    if (!IsClassName(className))
        throw JavaError("java: not a class name: \"" + std::string(className) + "\"");
#ifdef HOLE_HAS_JNI
    JNIEnv* env = jni::JavaVmHost::Env(VmOptionsOf(options_));
    // Loads the class now, so a missing one is reported here and not at the first call. The
    // reference stays in the cache; the handle carries just the name, and Call looks it up again.
    jni::JavaVmHost::Class(env, std::string(className));
    return JavaClass{std::string(className)};
#else
    NoJni();
#endif
}

void JniJavaBridge::CallStatic(const JavaClass& javaClass, std::string_view method,
                               const std::vector<std::string>& args) {
    Call(javaClass, method, args, false);
}

int JniJavaBridge::CallStaticInt(const JavaClass& javaClass, std::string_view method,
                                 const std::vector<std::string>& args) {
    return Call(javaClass, method, args, true);
}

// Both static calls end here; without returnsInt the result stays 0. The steps run from class to
// method id to arguments to call, and a failure at any of them leaves as JavaError.
int JniJavaBridge::Call(const JavaClass& javaClass, std::string_view method,
                        const std::vector<std::string>& args, bool returnsInt) {
    // Name is a public field that anyone can fill in, so it is checked again even though FindClass
    // checked its own.
    if (!IsClassName(javaClass.Name)) throw JavaError("java: call on an empty or broken class handle");
#ifdef HOLE_HAS_JNI
    JNIEnv* env = jni::JavaVmHost::Env(VmOptionsOf(options_));
    jclass target = jni::JavaVmHost::Class(env, javaClass.Name);
    const std::string name(method);
    const std::string where = javaClass.Name + "." + name;
    const std::string signature = Signature(args.size(), returnsInt);
    // The match is exact, including the return type: a method returning void is not found when an
    // int is asked for.
    jmethodID id = env->GetStaticMethodID(target, name.c_str(), signature.c_str());
    if (!id) {
        // The failed lookup leaves a Java exception pending, which would spoil the next JNI call
        // on this thread.
        jni::JavaVmHost::TakeException(env);
        throw JavaError("java: no static method " + where + signature);
    }
    // One local frame per call: every string made for it goes when it ends, thrown or not.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 8) != JNI_OK) {
        throw JavaError("java: out of memory calling " + where + ": " + jni::JavaVmHost::TakeException(env));
    }
    int result = 0;
    std::string thrown;
    try {
        std::vector<jvalue> values(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) values[i].l = jni::JavaVmHost::NewString(env, args[i]);
        if (returnsInt) {
            result = env->CallStaticIntMethodA(target, id, values.data());
        } else {
            env->CallStaticVoidMethodA(target, id, values.data());
        }
        // Asked after both kinds of call, since JNI reports a Java exception only this way; the
        // int returned by a call that threw has no meaning.
        thrown = jni::JavaVmHost::TakeException(env);
    } catch (...) {
        env->PopLocalFrame(nullptr);
        throw;
    }
    env->PopLocalFrame(nullptr);
    // Thrown outside the try block, after the frame is gone; inside it, the handler would pop a
    // second frame that is not this call's.
    if (!thrown.empty()) throw JavaError("java: " + where + " threw " + thrown);
    return result;
#else
    (void)method;
    (void)args;
    (void)returnsInt;
    NoJni();
#endif
}

void JniJavaBridge::SetCallbackReceiver(std::string_view receiverName, Receiver receiver) {
    receivers_[std::string(receiverName)] = std::move(receiver);
}

void JniJavaBridge::RemoveCallbackReceiver(std::string_view receiverName) {
    // An unknown name is ignored. The map's std::less<> lets find take the string_view without
    // building a string.
    if (const auto it = receivers_.find(receiverName); it != receivers_.end()) receivers_.erase(it);
}

void JniJavaBridge::DeliverMessages() {
    // The whole queue is taken before any receiver runs, so its lock is not held during the
    // callbacks, and a message sent meanwhile waits for the next call.
    for (const JavaMessage& message : JavaMessageQueue::TakeAll()) {
        const auto it = receivers_.find(message.receiver);
        if (it == receivers_.end() || !it->second) {
            Log::Warning("java bridge: nobody receives \"" + message.receiver + "\" (message to " +
                         message.method + " dropped)");
            continue;
        }
        // Copied first: a receiver may replace or remove itself.
        const Receiver receiver = it->second;
        // Caught for each message, so that a receiver that fails does not cost the later messages
        // their delivery.
        try {
            receiver(message.method, message.message);
        } catch (const std::exception& e) {
            Log::Error("java bridge: the receiver \"" + message.receiver + "\" failed: " + e.what());
        }
    }
}

}  // namespace hole
