#pragma once
// The type registry: every component type (and every plain struct stored inside one) registers its
// stored fields once, by name, with a member pointer. The registry drives loading scene and template
// files, copying objects, and the debug inspector. Methods that scene data may bind widget events to
// are registered next to the fields.
//
//   void Player::Reflect(hole::TypeBuilder<Player>& t) {
//       t.Field("DefaultSpeed", &Player::DefaultSpeed).Method("StartGame", &Player::StartGame);
//   }
//   registry.Register<Player>("Player");                 // calls Player::Reflect
//   registry.Register<DangerItem, CollectableV2>("DangerItem");  // inherits the base's fields
//
// Runtime-only members are simply not registered: copies start them at their defaults.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/assets/FieldTraits.h"
#include "platform/core/Component.h"
#include "platform/core/TypeNames.h"

namespace hole {

namespace detail {
// Hashes names so that maps keyed by std::string are searched with a string_view, without building
// a string for each lookup (a load looks up every component type and field by name).
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
template <class T>
using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;
}  // namespace detail

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const nlohmann::json& value, const LoadContext& ctx)> read;
    std::function<void(const void* from, void* to, const CopyContext& ctx)> copy;
    std::function<nlohmann::ordered_json(const void* object, const SaveContext& ctx)> write;
};

// A method that scene data may bind an event to. It takes no argument, or one of bool, int, float,
// string (given by the binding, or passed on from the event when the binding is dynamic).
struct MethodInfo {
    enum class Argument { None, Bool, Int, Float, String };
    std::string name;
    Argument argument = Argument::None;
    std::function<void(Component& target, const nlohmann::json& argument)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::optional<std::type_index> baseType;
    std::function<std::unique_ptr<Component>()> create;  // empty for plain structs
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    const TypeInfo* base() const;
    // Copies every registered field, the base type's first.
    void CopyFields(const void* from, void* to, const CopyContext& ctx) const;
    // Writes every registered field into `out` by name, the base type's first, each type's in the
    // order it declared them.
    void WriteFields(const void* object, nlohmann::ordered_json& out, const SaveContext& ctx) const;

    detail::NameMap<std::size_t> fieldIndex;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        FieldInfo field;
        field.name = name;
        field.read = [member](void* object, const nlohmann::json& value, const LoadContext& ctx) {
            FieldTraits<F>::Read(value, static_cast<T*>(object)->*member, ctx);
        };
        field.copy = [member](const void* from, void* to, const CopyContext& ctx) {
            FieldTraits<F>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, ctx);
        };
        field.write = [member](const void* object, const SaveContext& ctx) {
            return FieldTraits<F>::Write(static_cast<const T*>(object)->*member, ctx);
        };
        info_.fieldIndex[field.name] = info_.fields.size();
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // A field whose value is checked once read: `check` returns an empty text when the value is
    // fine, else the problem, which fails the load naming file, object and field.
    template <class F, class Check>
    TypeBuilder& Field(const char* name, F T::*member, Check check) {
        Field(name, member);
        FieldInfo& field = info_.fields.back();
        field.read = [member, check](void* object, const nlohmann::json& value, const LoadContext& ctx) {
            F& target = static_cast<T*>(object)->*member;
            FieldTraits<F>::Read(value, target, ctx);
            const std::string problem = check(static_cast<const F&>(target));
            if (!problem.empty()) ctx.Fail(problem);
        };
        return *this;
    }

    TypeBuilder& Method(const char* name, void (T::*method)()) {
        AddMethod(name, MethodInfo::Argument::None,
                  [method](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*method)(); });
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*method)(bool)) {
        AddMethod(name, MethodInfo::Argument::Bool, [method](Component& c, const nlohmann::json& a) {
            (static_cast<T&>(c).*method)(a.is_boolean() && a.get<bool>());
        });
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*method)(int)) {
        AddMethod(name, MethodInfo::Argument::Int, [method](Component& c, const nlohmann::json& a) {
            (static_cast<T&>(c).*method)(a.is_number() ? a.get<int>() : 0);
        });
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*method)(float)) {
        AddMethod(name, MethodInfo::Argument::Float, [method](Component& c, const nlohmann::json& a) {
            (static_cast<T&>(c).*method)(a.is_number() ? a.get<float>() : 0.0f);
        });
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*method)(std::string)) {
        AddMethod(name, MethodInfo::Argument::String, [method](Component& c, const nlohmann::json& a) {
            (static_cast<T&>(c).*method)(a.is_string() ? a.get<std::string>() : std::string());
        });
        return *this;
    }

private:
    template <class F>
    void AddMethod(const char* name, MethodInfo::Argument argument, F&& invoke) {
        info_.methods.push_back({name, argument, std::forward<F>(invoke)});
    }
    TypeInfo& info_;
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& builder) {
    T::Reflect(builder);
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registers a component type under `name` (calls T::Reflect when T has one). Registering the
    // same type again replaces nothing and returns the existing entry.
    template <class T, class Base = void>
    TypeInfo& Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>,
                      "register components here, structs register themselves");
        if (TypeInfo* existing = Lookup(std::type_index(typeid(T)))) return *existing;
        TypeInfo& info = Add(name, std::type_index(typeid(T)));
        if constexpr (!std::is_void_v<Base>) info.baseType = std::type_index(typeid(Base));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        TypeNames::Set(typeid(T), name);
        if constexpr (Reflectable<T>) {
            TypeBuilder<T> builder(info);
            T::Reflect(builder);
        }
        return info;
    }

    // The field list of a plain struct, built from T::Reflect on first use.
    template <class T>
    const TypeInfo& StructInfo() {
        if (TypeInfo* existing = Lookup(std::type_index(typeid(T)))) return *existing;
        TypeInfo& info = Add(TypeNames::Of(typeid(T)), std::type_index(typeid(T)));
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
        return info;
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Find(const Component& component) const {
        return Find(std::type_index(typeid(component)));
    }
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo* Lookup(std::type_index type);
    TypeInfo& Add(const std::string& name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    detail::NameMap<TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
// Reads a struct's fields from a JSON object; unknown fields are an error.
void ReadStructFields(const TypeInfo& info, void* object, const nlohmann::json& j, const LoadContext& ctx);
}  // namespace detail

// Plain structs with a Reflect function are stored as JSON objects of their fields.
template <class T>
requires(Reflectable<T> && !std::is_base_of_v<Component, T>) struct FieldTraits<T> {
    static void Read(const nlohmann::json& j, T& v, const LoadContext& ctx) {
        detail::ReadStructFields(TypeRegistry::Instance().StructInfo<T>(), &v, j, ctx);
    }
    static void Copy(const T& from, T& to, const CopyContext& ctx) {
        TypeRegistry::Instance().StructInfo<T>().CopyFields(&from, &to, ctx);
    }
    static nlohmann::ordered_json Write(const T& v, const SaveContext& ctx) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        TypeRegistry::Instance().StructInfo<T>().WriteFields(&v, fields, ctx);
        return fields;
    }
};

}  // namespace hole
