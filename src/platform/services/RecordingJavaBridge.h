#pragma once
// The desktop stand-in for the Java bridge: every static call is recorded as
// "class.method(arg1, arg2)" and answers 0 (or the result set for that method); tests make calls
// fail and raise the plugin's callbacks. The records hold the arguments as given, secrets
// included, so they are kept in memory only and never logged. Only the newest RecordCapacity calls
// are kept.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services/JavaBridge.h"
#include "platform/services/RecordRing.h"

namespace hole {

class RecordingJavaBridge : public JavaBridge {
public:
    JavaClass FindClass(std::string_view className) override;
    void CallStatic(const JavaClass& javaClass, std::string_view method,
                    const std::vector<std::string>& args) override;
    int CallStaticInt(const JavaClass& javaClass, std::string_view method,
                      const std::vector<std::string>& args) override;
    void SetCallbackReceiver(std::string_view receiverName, Receiver receiver) override;
    void RemoveCallbackReceiver(std::string_view receiverName) override;

    // --- Test controls ---------------------------------------------------------------------
    static constexpr std::size_t RecordCapacity = 1024;
    // The calls kept, oldest first.
    std::vector<std::string> Calls() const { return calls_.Records(); }
    void ClearCalls() { calls_.Clear(); }
    // CallStaticInt of `method` answers `value` from now on.
    void SetIntResult(std::string method, int value) { intResults_[std::move(method)] = value; }
    // Calls of `method` (or FindClass when `method` is empty) throw JavaError from now on.
    void SetFailing(std::string method, bool failing);
    // Delivers a plugin message to `receiverName`; false if nobody receives there.
    bool RaiseCallback(std::string_view receiverName, std::string_view method, std::string_view message);

private:
    void Record(const JavaClass& javaClass, std::string_view method, const std::vector<std::string>& args);

    RecordRing<std::string> calls_{RecordCapacity};
    std::map<std::string, int, std::less<>> intResults_;
    std::set<std::string, std::less<>> failing_;
    std::map<std::string, Receiver, std::less<>> receivers_;
};

}  // namespace hole
