/*
 * Answers Java calls in memory: both call methods go through Record, which turns the call into
 * text, keeps it and then throws if that method is set to fail. Results and failures are looked up
 * by method name alone, whatever the class. Tests set them up beforehand, then read the kept calls
 * or raise callbacks on registered receivers.
 */
#include "platform/services/RecordingJavaBridge.h"

namespace hole {

JavaClass RecordingJavaBridge::FindClass(std::string_view className) {
    if (className.empty() || failing_.count(""))
        throw JavaError("java: class not found: " + std::string(className));
    return JavaClass{std::string(className)};
}

// Calling run on class Player with x and y is kept as Player.run(x, y). Arguments are joined
// without quoting, so one that holds a comma looks like two. An empty handle throws before
// anything is kept.
void RecordingJavaBridge::Record(const JavaClass& javaClass, std::string_view method,
                                 const std::vector<std::string>& args) {
    if (javaClass.Name.empty()) throw JavaError("java: call on an empty class handle");
    std::string call = javaClass.Name + "." + std::string(method) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) call += ", ";
        call += args[i];
    }
    call += ")";
    // A failing call is still recorded: the call was made, Java threw.
    calls_.Push(std::move(call));
    if (failing_.count(method)) throw JavaError("java: " + std::string(method) + " threw");
}

void RecordingJavaBridge::CallStatic(const JavaClass& javaClass, std::string_view method,
                                     const std::vector<std::string>& args) {
    Record(javaClass, method, args);
}

int RecordingJavaBridge::CallStaticInt(const JavaClass& javaClass, std::string_view method,
                                       const std::vector<std::string>& args) {
    // Throws for a failing method, so a result set for it is then not reached.
    Record(javaClass, method, args);
    const auto it = intResults_.find(method);
    return it == intResults_.end() ? 0 : it->second;
}

void RecordingJavaBridge::SetCallbackReceiver(std::string_view receiverName, Receiver receiver) {
    receivers_[std::string(receiverName)] = std::move(receiver);
}

void RecordingJavaBridge::RemoveCallbackReceiver(std::string_view receiverName) {
    if (const auto it = receivers_.find(receiverName); it != receivers_.end()) receivers_.erase(it);
}

void RecordingJavaBridge::SetFailing(std::string method, bool failing) {
    if (failing) {
        failing_.insert(std::move(method));
    } else if (const auto it = failing_.find(method); it != failing_.end()) {
        failing_.erase(it);
    }
}

// The receiver runs on the calling thread before this returns. An empty function registered under
// the name counts as nobody.
bool RecordingJavaBridge::RaiseCallback(std::string_view receiverName, std::string_view method,
                                        std::string_view message) {
    const auto it = receivers_.find(receiverName);
    if (it == receivers_.end() || !it->second) return false;
    // Copy first: the receiver may replace or remove itself.
    const Receiver receiver = it->second;
    receiver(method, message);
    return true;
}

}  // namespace hole
