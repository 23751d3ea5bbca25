/*
 * Owns the process-wide link to the Java VM and the JNI helpers built on it. Env comes first: it
 * finds or starts a VM, attaches the calling thread, stores a class loader and binds the native
 * method that feeds JavaMessageQueue. Class then loads through that loader and caches what it
 * finds. The shared state sits behind one lock, while the string and exception helpers work only
 * on the environment they are given. Failures leave as JavaError, with the Java exception's own
 * text where there is one.
 */
#include "platform/services/JavaVmHost.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/JavaMessageQueue.h"
#include "platform/services/JavaText.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace hole::jni {
namespace {

// The engine's Java class whose native method carries messages from Java plugins to C++.
constexpr const char* kMessengerClass = "hole.engine.JavaMessages";

// The mutex is recursive because Env holds it while RegisterMessenger calls Class, which locks it
// again; a plain mutex would deadlock there. A VM can be set here before the loader is, so
// readiness takes both fields.
struct HostState {
    std::recursive_mutex mutex;
    JavaVM* vm = nullptr;
    jobject classLoader = nullptr;  // global reference
    jmethodID loadClass = nullptr;
    std::map<std::string, jclass> classes;  // global references
    std::string startFailure;               // a JVM that failed to start cannot be retried
};

// Never destroyed, like the message queue: the JVM and its threads outlive static destructors.
HostState& State() {
    static HostState* const state = new HostState;
    return *state;
}

// JavaMessages.SendMessage(receiver, method, message): queued for the main thread, whichever Java
// thread sent it.
void JNICALL SendMessageNative(JNIEnv* env, jclass, jstring receiver, jstring method, jstring message) {
    // A null argument arrives as an empty string. The text is copied into C++ strings here because
    // the Java references are valid only until this native call returns.
    JavaMessageQueue::Push({JavaVmHost::ToUtf8(env, receiver), JavaVmHost::ToUtf8(env, method),
                            JavaVmHost::ToUtf8(env, message)});
}

#ifndef __ANDROID__
// Runs with the state's lock held by Env, so two threads cannot both try to create a VM.
JavaVM* StartEmbeddedVm(const VmOptions& options, HostState& state) {
    // Only a failed JNI_CreateJavaVM is remembered. A failed search or library load leaves this
    // empty, so a later call tries those steps again.
    if (!state.startFailure.empty()) throw JavaError(state.startFailure);
    const JvmLocation location = JvmLocator::Locate(options.search);
    if (!location.Found()) throw JavaError("java: " + location.error);
    // Never closed: a JVM cannot be unloaded from a process.
    void* library = dlopen(location.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw JavaError("java: cannot load " + location.library.string() + ": " + dlerror());
    using CreateVm = jint(JNICALL*)(JavaVM**, void**, void*);
    using CreatedVms = jint(JNICALL*)(JavaVM**, jsize, jsize*);
    auto create = reinterpret_cast<CreateVm>(dlsym(library, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<CreatedVms>(dlsym(library, "JNI_GetCreatedJavaVMs"));
    if (!create || !created) throw JavaError("java: " + location.library.string() + " is not a JVM library");

    JavaVM* vm = nullptr;
    jsize count = 0;
    // JNI allows one VM per process, so an existing one is taken over. The class path and the
    // options below then have no effect.
    if (created(&vm, 1, &count) == JNI_OK && count > 0) return vm;  // someone in the process started one

    std::string classPath = "-Djava.class.path=";
    // Entries are joined with a colon between them and none in front: "a" and "b" give
    // "-Djava.class.path=a:b".
    for (std::size_t i = 0; i < options.classPath.size(); ++i)
        classPath += (i ? ":" : "") + options.classPath[i];
    // -Xrs: the game keeps its own signal handling (Ctrl+C, SIGTERM) instead of the JVM's.
    std::string optionTexts[] = {classPath, "-Xrs", "-Djava.awt.headless=true"};
    JavaVMOption vmOptions[std::size(optionTexts)];
    for (std::size_t i = 0; i < std::size(optionTexts); ++i) {
        // JNI takes plain pointers, so these point into optionTexts, which must stay alive and
        // unchanged until create returns.
        vmOptions[i].optionString = optionTexts[i].data();
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(vmOptions));
    args.options = vmOptions;
    // An option the VM does not know makes the start fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint result = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        state.startFailure = "java: the JVM of " + location.javaHome.string() + " did not start (JNI error " +
                             std::to_string(result) + ")";
        throw JavaError(state.startFailure);
    }
    Log::Message("java bridge: started the JVM of " + location.javaHome.string());
    return vm;
}
#endif

// An environment belongs to one thread, so it is asked for on each call and must not be handed to
// another thread. A thread already attached gets its existing one; a new thread is attached as a
// daemon, so the VM would not wait for it to end.
JNIEnv* AttachedEnv(JavaVM* vm) {
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got == JNI_EDETACHED &&
        vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return env;
    throw JavaError("java: this thread cannot be attached to the JVM");
}

// The class loader every class is loaded through, kept as a global reference.
void KeepClassLoader(JNIEnv* env, HostState& state) {
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jobject loader = nullptr;
#ifdef __ANDROID__
    // The system loader of an app process does not see the app's classes; the activity's does.
    jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
    jclass activityClass = env->GetObjectClass(activity);
    loader = env->CallObjectMethod(
        activity, env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
#else
    loader = env->CallStaticObjectMethod(
        loaderClass,
        env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;"));
#endif
    // The null may come with a pending Java exception; taking it clears it and supplies the reason
    // for the error.
    if (!loader) {
        const std::string reason = JavaVmHost::TakeException(env);
        throw JavaError("java: no class loader" + (reason.empty() ? "" : ": " + reason));
    }
    // A local reference dies with its native frame and is valid on one thread only; the global one
    // serves later calls from any thread.
    state.classLoader = env->NewGlobalRef(loader);
    // loadClass takes names with dots ("a.b.C"), unlike JNI's FindClass, which wants slashes. The
    // method id stays valid without a reference of its own.
    state.loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
}

// Binds the messenger's native method when the engine's Java classes are on the class path.
void RegisterMessenger(JNIEnv* env) {
    try {
        // Needs the class loader to be stored already, as Class throws without one. That error
        // ends in a warning below, so calls into Java still work when the messenger is missing.
        jclass messenger = JavaVmHost::Class(env, kMessengerClass);
        JNINativeMethod method{const_cast<char*>("SendMessage"),
                               const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                               reinterpret_cast<void*>(&SendMessageNative)};
        if (env->RegisterNatives(messenger, &method, 1) != JNI_OK) {
            JavaVmHost::TakeException(env);
            Log::Warning(std::string("java bridge: cannot bind ") + kMessengerClass + ".SendMessage");
        }
    } catch (const JavaError&) {
        Log::Warning(std::string("java bridge: ") + kMessengerClass +
                     " is not on the class path; Java plugins cannot send messages back");
    }
}

}  // namespace

// The first successful call does the whole setup under the lock; later ones take the short path
// and merely fetch the thread's environment. The options matter only when a desktop VM has to be
// created.
JNIEnv* JavaVmHost::Env(const VmOptions& options) {
    HostState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.vm && state.classLoader) return AttachedEnv(state.vm);
    JavaVM* vm = state.vm;
    if (!vm) {
#ifdef __ANDROID__
        JNIEnv* sdlEnv = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!sdlEnv || sdlEnv->GetJavaVM(&vm) != JNI_OK) throw JavaError("java: no Java VM in this app");
#else
        vm = StartEmbeddedVm(options, state);
#endif
    }
    // The VM counts as running once the loader every class comes through is in place.
    JNIEnv* env = AttachedEnv(vm);
    // If this throws, the VM just obtained is not recorded and the next call goes through the
    // setup again. On desktop it then finds the running VM through JNI_GetCreatedJavaVMs instead
    // of creating a second.
    KeepClassLoader(env, state);
    state.vm = vm;
    RegisterMessenger(env);
    return env;
}

bool JavaVmHost::IsRunning() {
    std::lock_guard lock(State().mutex);
    // A VM handed over by UseVm does not count until Env has stored the class loader.
    return State().vm && State().classLoader;
}

void JavaVmHost::UseVm(JavaVM* vm) {
    std::lock_guard lock(State().mutex);
    // The first VM stays: a call made after Env has set one up changes nothing.
    if (!State().vm) State().vm = vm;
}

// The returned reference belongs to the cache, so callers must not delete it. Only successful
// loads are stored, and a class that was not found is looked for again next time.
jclass JavaVmHost::Class(JNIEnv* env, const std::string& name) {
    HostState& state = State();
    std::lock_guard lock(state.mutex);
    if (const auto it = state.classes.find(name); it != state.classes.end()) return it->second;
    if (!state.classLoader) throw JavaError("java: the JVM is not running");
    jstring javaName = NewString(env, name);
    auto loaded = static_cast<jclass>(env->CallObjectMethod(state.classLoader, state.loadClass, javaName));
    // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so it may
    // come before TakeException.
    env->DeleteLocalRef(javaName);
    const std::string failure = TakeException(env);
    if (!loaded)
        throw JavaError("java: class not found: " + name + (failure.empty() ? "" : " (" + failure + ")"));
    jclass global = static_cast<jclass>(env->NewGlobalRef(loaded));
    env->DeleteLocalRef(loaded);
    state.classes[name] = global;
    return global;
}

std::string JavaVmHost::TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // Cleared before anything else, because FindClass and the calls after it are not allowed with
    // an exception pending. The thrown object stays usable through its local reference.
    env->ExceptionClear();
    // Kept as the description when toString cannot be found, throws or returns null.
    std::string text = "a Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // a toString that throws still leaves the call's failure reported
        } else if (described) {
            text = ToUtf8(env, described);
            env->DeleteLocalRef(described);
        }
    }
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return text;
}

std::string JavaVmHost::ToUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    // The length counts UTF-16 units, not characters. GetStringRegion copies them into this
    // buffer, so there is nothing to release afterwards.
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return JavaText::ToUtf8(units);
}

jstring JavaVmHost::NewString(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = JavaText::ToUtf16(utf8);
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!text) {
        const std::string failure = TakeException(env);
        throw JavaError("java: cannot make a Java string" + (failure.empty() ? "" : ": " + failure));
    }
    return text;
}

}  // namespace hole::jni
