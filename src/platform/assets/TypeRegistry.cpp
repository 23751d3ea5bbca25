/*
 * Keeps the table of registered types and walks it to find, copy, write and read their fields by
 * name. A type's entry names its base by type id, and lookups, copies and writes climb that link,
 * so an inherited field is registered once, with the type that declares it. Reading a nested
 * struct wraps the context for each field, so that a problem deep inside is reported with the
 * names leading to it. The remaining functions convert single values to or from JSON: floats,
 * rotations, colours, and ids that stand for objects or components.
 */
#include "platform/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/NumberText.h"

namespace hole {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::Lookup(std::type_index type) {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    // Each entry has its own allocation, so the raw pointers in both maps, and the reference a
    // builder holds while Reflect runs, stay valid when types_ grows. Adding a second type under a
    // used name redirects the name lookup to it, while the first is still found by type.
    types_.push_back(std::move(info));
    byName_[name] = raw;
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& info : types_) all.push_back(info.get());
    return all;
}

const TypeInfo* TypeInfo::base() const {
    // The base is looked up on each call, so it may be registered after the derived type; until
    // then the chain ends here and inherited fields are not found.
    return baseType ? TypeRegistry::Instance().Find(*baseType) : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Starts at the most derived type, so its field hides a base field of the same name.
    for (const TypeInfo* info = this; info; info = info->base()) {
        auto it = info->fieldIndex.find(fieldName);
        if (it != info->fieldIndex.end()) return &info->fields[it->second];
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* info = this; info; info = info->base()) {
        // Within one type the first method registered under a name wins, so overloads need
        // different names to be reachable.
        for (const MethodInfo& method : info->methods) {
            if (method.name == methodName) return &method;
        }
    }
    return nullptr;
}

void TypeInfo::CopyFields(const void* from, void* to, const CopyContext& ctx) const {
    // The same untyped pointers go to the base's accessors, which cast them straight to the base
    // type, so the base part must begin at the object's own address.
    if (const TypeInfo* parent = base()) parent->CopyFields(from, to, ctx);
    for (const FieldInfo& field : fields) field.copy(from, to, ctx);
}

void TypeInfo::WriteFields(const void* object, nlohmann::ordered_json& out, const SaveContext& ctx) const {
    if (const TypeInfo* parent = base()) parent->WriteFields(object, out, ctx);
    // A name the base has already written keeps its place in the output but takes the derived
    // type's value.
    for (const FieldInfo& field : fields) out[field.name] = field.write(object, ctx);
}

namespace detail {

// Widening 0.1f directly gives 0.10000000149011612, and the file would show those digits. Going
// through the float's own text yields the double which that text spells.
nlohmann::ordered_json FloatJson(float value) {
    double number = 0.0;
    // The text is the formatter's own, so it always parses; NaN and infinity have no JSON form.
    if (!NumberText::TryParseDouble(NumberText::FormatRoundTrip(value), number)) return 0.0;
    return number;
}

namespace {
// Prefixes problems of nested fields with the struct field's name.
class NestedContext : public LoadContext {
public:
    NestedContext(const LoadContext& outer, std::string prefix) : outer_(outer), prefix_(std::move(prefix)) {}
    SceneObject* ObjectById(long long id) const override { return outer_.ObjectById(id); }
    Component* ComponentById(long long id) const override { return outer_.ComponentById(id); }
    const std::string& file() const override { return outer_.file(); }
    // The outer context adds its own prefix in front, so a problem in "speed" inside "spawn" reads
    // "spawn: speed: ...".
    std::string Describe(const std::string& problem) const override {
        return outer_.Describe(prefix_ + problem);
    }

private:
    // Held by reference, which is enough because a nested context lives only for the read of one
    // field.
    const LoadContext& outer_;
    std::string prefix_;
};
}  // namespace

void ReadStructFields(const TypeInfo& info, void* object, const nlohmann::json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object of " + info.name + " fields, found " + j.type_name());
    // Goes by the keys present in the JSON, so a field left out keeps the value the object already
    // has. Fields read before a failure stay changed.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = info.FindField(it.key());
        if (!field) ctx.Fail("unknown field '" + it.key() + "' of " + info.name);
        NestedContext nested(ctx, it.key() + ": ");
        field->read(object, it.value(), nested);
    }
}

Component* ResolveComponent(const nlohmann::json& j, const LoadContext& ctx, bool (*matches)(Component*),
                            const char* typeName) {
    if (j.is_null()) return nullptr;
    if (!j.is_number_integer())
        ctx.Fail("expected the id of a component or object, found " + std::string(j.type_name()));
    const long long id = detail::WholeNumber(j, ctx);
    // Component ids are tried before object ids. A component of the wrong type is an error, with
    // no search of its siblings.
    if (Component* c = ctx.ComponentById(id)) {
        if (!matches(c))
            ctx.Fail("component " + std::to_string(id) + " is a " + c->TypeName() + ", not a " + typeName);
        return c;
    }
    if (SceneObject* object = ctx.ObjectById(id)) {
        // An object's id stands for its first matching component, in component order. SceneWriter
        // relies on this for components on the root of a template instance, which it writes as the
        // instance's id.
        for (const auto& c : object->components()) {
            if (matches(c.get())) return c.get();
        }
        ctx.Fail("object " + std::to_string(id) + " ('" + object->name() + "') has no " + typeName);
    }
    ctx.Fail("no object or component with id " + std::to_string(id) + " in this file");
}

}  // namespace detail

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Outside the digit range, so the caller can tell a bad character from a real 0.
    return -1;
}
}  // namespace

void FieldTraits<Color>::Read(const nlohmann::json& j, Color& v, const LoadContext& ctx) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Each step takes two digits after the '#': for "#FF8000", i = 0, 2, 4 give 255, 128 and
        // 0, so 1.0, about 0.502 and 0.0. The loop ends at i = 6, leaving alpha at its preset 1.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            const int hi = HexDigit(text[i + 1]);
            const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Array channels are not divided by 255, so [1, 0.5, 0] is already on the scale the hex form
    // is brought to.
    for (std::size_t i = 0; i < j.size(); ++i) channels[i] = detail::ReadFloat(j[i], ctx);
    v = {channels[0], channels[1], channels[2], channels[3]};
}

// Euler angles read back from a quaternion carry the conversion's rounding (89.99999 for 90); they
// are written to a ten-thousandth of a degree, in 0..360, so a file read and written again keeps
// its text.
nlohmann::ordered_json FieldTraits<Quaternion>::Write(const Quaternion& v, const SaveContext&) {
    return detail::EulerJson(v.EulerAngles());
}

nlohmann::ordered_json detail::EulerJson(Vector3 euler) {
    float* angles[3] = {&euler.x, &euler.y, &euler.z};
    for (float* angle : angles) {
        double rounded = std::round(static_cast<double>(*angle) * 10000.0) / 10000.0;
        // Wrapping follows rounding, so 359.99997 first becomes 360 and then 0. A negative angle
        // is moved up one turn below: -90 gives 270.
        rounded = std::fmod(rounded, 360.0);
        if (rounded < 0.0) rounded += 360.0;
        // Also turns -0.0, left by rounding a tiny negative angle, into plain 0, so no minus sign
        // reaches the file.
        if (rounded >= 360.0 || rounded == 0.0) rounded = 0.0;
        *angle = static_cast<float>(rounded);
    }
    return detail::FloatsJson(&euler.x, 3);
}

void FieldTraits<Ref<SceneObject>>::Read(const nlohmann::json& j, Ref<SceneObject>& v,
                                         const LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_number_integer()) ctx.Fail("expected the id of an object, found " + std::string(j.type_name()));
    const long long id = detail::WholeNumber(j, ctx);
    if (SceneObject* object = ctx.ObjectById(id)) {
        v = Ref<SceneObject>(object);
        return;
    }
    // A component's id is accepted too and leads to the object that owns it.
    if (Component* c = ctx.ComponentById(id)) {
        v = Ref<SceneObject>(&c->gameObject());
        return;
    }
    ctx.Fail("no object with id " + std::to_string(id) + " in this file");
}

}  // namespace hole
