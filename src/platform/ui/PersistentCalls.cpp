/*
 * Binds widget events to component methods by name and runs them. Read resolves each entry of a
 * scene file to a live component and checks the method, Write turns the list back into entries,
 * and Copy points a copied list at the copied targets. Invoke looks the method up again by name
 * each time an event fires, so a binding holds only a target reference, a name and an optional
 * argument.
 */
#include "platform/ui/PersistentCalls.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace hole {
namespace {

// Whether `info` or one of its bases is registered as `name`.
bool IsOrDerives(const TypeInfo* info, const std::string& name) {
    // A null info, as from an unregistered type, skips the loop and gives false.
    for (; info; info = info->base()) {
        if (info->name == name) return true;
    }
    return false;
}

// Returns null both for an unregistered type and for an unknown method. Read rejects the file on
// null, while Invoke logs and goes on.
const MethodInfo* FindMethodOf(const Component& c, const std::string& method) {
    const TypeInfo* info = TypeRegistry::Instance().Find(c);
    return info ? info->FindMethod(method) : nullptr;
}

}  // namespace

void PersistentCalls::Add(Component& target, std::string method) {
    calls_.push_back({Ref<Component>(&target), std::move(method), nullptr, false});
}

// The flag, not the argument's value, marks the call as fixed, so a JSON null passed here still
// replaces the event's value.
void PersistentCalls::Add(Component& target, std::string method, nlohmann::json argument) {
    calls_.push_back({Ref<Component>(&target), std::move(method), std::move(argument), true});
}

void PersistentCalls::Invoke(const nlohmann::json& eventValue) const {
    // A call may change the bindings (or destroy widgets): run a copy.
    const std::vector<Call> calls = calls_;
    for (const Call& call : calls) {
        Component* target = call.target.get();
        // Tested just before each call, because an earlier call in the same run may have destroyed
        // this target.
        if (!target || target->IsDestroyed()) continue;
        const MethodInfo* method = FindMethodOf(*target, call.method);
        if (!method) {
            Log::Error("Widget event: " + target->TypeName() + " has no method '" + call.method + "'");
            continue;
        }
        // The try block sits inside the loop, so a throwing method costs only its own call and the
        // later ones still run.
        try {
            method->invoke(*target, call.hasArgument ? call.argument : eventValue);
        } catch (const std::exception& e) {
            Log::Error("Exception in " + target->TypeName() + "." + call.method + ": " + e.what());
        } catch (...) {
            Log::Error("Exception in " + target->TypeName() + "." + call.method + ": unknown exception");
        }
    }
}

nlohmann::ordered_json FieldTraits<PersistentCalls>::Write(const PersistentCalls& v, const SaveContext& ctx) {
    nlohmann::ordered_json calls = nlohmann::ordered_json::array();
    for (const PersistentCalls::Call& call : v.calls()) {
        const Component* target = call.target.get();
        const std::optional<long long> id = ctx.IdOf(target);
        if (!id) continue;
        nlohmann::ordered_json entry;
        entry["target"] = *id;
        entry["component"] = target->TypeName();
        entry["method"] = call.method;
        // The stored argument is a plain json and the output an ordered_json, so it is converted
        // by way of its text.
        if (call.hasArgument) entry["argument"] = nlohmann::ordered_json::parse(call.argument.dump());
        calls.push_back(std::move(entry));
    }
    return calls;
}

// The code after each ctx.Fail relies on it not returning: object and target are used without
// another null test.
void FieldTraits<PersistentCalls>::Read(const nlohmann::json& j, PersistentCalls& v, const LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("widget event bindings are an array of calls");
    // Entries gather in a local list that replaces v at the end, so bindings v already had are
    // dropped, not added to.
    PersistentCalls calls;
    for (const nlohmann::json& entry : j) {
        if (!entry.is_object()) ctx.Fail("a call is an object with \"target\", \"component\" and \"method\"");
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
                it.key() != "argument")
                ctx.Fail("unknown key '" + it.key() + "' in a call");
        }
        if (!entry.contains("target") || !entry["target"].is_number_integer())
            ctx.Fail("a call needs a \"target\" id");
        if (!entry.contains("method") || !entry["method"].is_string())
            ctx.Fail("a call needs a \"method\" name");
        const long long id = entry["target"].get<long long>();
        const std::string method = entry["method"].get<std::string>();
        std::string typeName;
        if (entry.contains("component")) {
            if (!entry["component"].is_string()) ctx.Fail("\"component\" is a registered type name");
            typeName = entry["component"].get<std::string>();
        }
        // An id may name a component or an object, and the component is tried first. For target 12
        // with component GameManager, if 12 is no component, the object 12 is searched for its
        // first GameManager.
        Component* target = ctx.ComponentById(id);
        if (target) {
            // The type name is optional here, since the id already settles the component; when
            // given, it may also name a base type.
            if (!typeName.empty() && !IsOrDerives(TypeRegistry::Instance().Find(*target), typeName))
                ctx.Fail("the component " + std::to_string(id) + " is no " + typeName);
        } else {
            SceneObject* object = ctx.ObjectById(id);
            if (!object) ctx.Fail("no object or component with id " + std::to_string(id));
            if (typeName.empty()) ctx.Fail("a call on an object needs a \"component\" type name");
            if (!TypeRegistry::Instance().Find(typeName))
                ctx.Fail("unknown component type '" + typeName + "'");
            for (const auto& c : object->components()) {
                if (IsOrDerives(TypeRegistry::Instance().Find(*c), typeName)) {
                    target = c.get();
                    break;
                }
            }
            if (!target) ctx.Fail("the object '" + object->name() + "' has no " + typeName);
        }
        // Looked up on the component actually found, so a method registered on a derived type is
        // accepted even when the entry names the base.
        if (!FindMethodOf(*target, method))
            ctx.Fail(target->TypeName() + " has no registered method '" + method + "'");
        if (entry.contains("argument")) {
            calls.Add(*target, method, entry["argument"]);
        } else {
            calls.Add(*target, method);
        }
    }
    v = std::move(calls);
}

void FieldTraits<PersistentCalls>::Copy(const PersistentCalls& from, PersistentCalls& to,
                                        const CopyContext& ctx) {
    // The plain copy still refers to the source's targets; without the remapping below, a copied
    // widget would call into the original's components.
    to = from;
    for (PersistentCalls::Call& call : to.mutableCalls())
        call.target = Ref<Component>(ctx.Map(call.target.get()));
}

}  // namespace hole
