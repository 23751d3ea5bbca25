#pragma once
// Widget event bindings stored in scene files: each call names a target (an object or component id
// of the file), the registered type of the component to call on that object, a method registered
// for that type (TypeBuilder::Method) and, optionally, a fixed argument:
//   "onClick": [{"target": 12, "component": "GameManager", "method": "StartGame"},
//               {"target": 14, "component": "Settings", "method": "SetVolume", "argument": 0.5}]
// A call without "argument" passes the event's own value on (a toggle's bool, a slider's float, a
// field's text). Targets, types and methods are checked when the file loads. A call whose target is
// gone by the time the event fires is skipped.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/FieldTraits.h"
#include "platform/core/Ref.h"

namespace hole {

class Component;

class PersistentCalls {
public:
    struct Call {
        Ref<Component> target;
        std::string method;
        nlohmann::json argument;  // null: pass the event's value
        bool hasArgument = false;
    };

    // Binds `method` (registered on the target's type or a base) of `target`.
    void Add(Component& target, std::string method);
    void Add(Component& target, std::string method, nlohmann::json argument);
    void Clear() { calls_.clear(); }
    const std::vector<Call>& calls() const { return calls_; }
    std::size_t Count() const { return calls_.size(); }

    // Calls every bound method in order; `eventValue` goes to calls without a fixed argument.
    // Exceptions are caught and logged, like every listener's.
    void Invoke(const nlohmann::json& eventValue) const;

    std::vector<Call>& mutableCalls() { return calls_; }

private:
    std::vector<Call> calls_;
};

template <>
struct FieldTraits<PersistentCalls> {
    static void Read(const nlohmann::json& j, PersistentCalls& v, const LoadContext& ctx);
    static void Copy(const PersistentCalls& from, PersistentCalls& to, const CopyContext& ctx);
    // Calls whose target is not written are left out: they could not be read back.
    static nlohmann::ordered_json Write(const PersistentCalls& v, const SaveContext& ctx);
};

}  // namespace hole
