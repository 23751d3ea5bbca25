#pragma once
// The engine's bridge to Java on Android: class handles, static calls with string arguments, and
// the callbacks a Java plugin sends back to a named receiver.
//
// JniJavaBridge runs the calls on a real Java VM; RecordingJavaBridge is the stand-in that only
// records them. Main thread only.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hole {

// Raised by a Java call that fails (class not found, method missing, Java exception).
class JavaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A handle to a Java class, by its fully qualified name.
struct JavaClass {
    std::string Name;
};

class JavaBridge {
public:
    using Receiver = std::function<void(std::string_view method, std::string_view message)>;

    virtual ~JavaBridge() = default;

    // --- Calls into Java -------------------------------------------------------------------
    // A handle to `className` ("com.example.Plugin"); throws JavaError if there is no such class.
    virtual JavaClass FindClass(std::string_view className) = 0;
    virtual void CallStatic(const JavaClass& javaClass, std::string_view method,
                            const std::vector<std::string>& args) = 0;
    virtual int CallStaticInt(const JavaClass& javaClass, std::string_view method,
                              const std::vector<std::string>& args) = 0;

    // --- Calls from Java -------------------------------------------------------------------
    // Messages the plugin sends to `receiverName` go to `receiver`; a second one replaces the first.
    virtual void SetCallbackReceiver(std::string_view receiverName, Receiver receiver) = 0;
    virtual void RemoveCallbackReceiver(std::string_view receiverName) = 0;
    // Hands the messages Java sent since the last call to their receivers, on the main thread
    // (Services::Pump calls it once a frame). Bridges that deliver at once have nothing to do.
    virtual void DeliverMessages() {}
};

}  // namespace hole
