#pragma once
// How a stored field's value is read from a scene file and copied.
//
// `FieldTraits<T>` is open: a module that owns a field type (materials, sprites) specialises it.
// Every specialisation offers:
//   static void Read(const nlohmann::json&, T&, const LoadContext&)   (calls ctx.Fail on bad input)
//   static void Copy(const T& from, T& to, const CopyContext&)        (remaps references)
//   static nlohmann::ordered_json Write(const T&, const SaveContext&) (the value Read takes back)
// Floats are written as the double that their shortest round-trip text names, so the file's text
// (see JsonText) is that shortest text.
// Types with a `static void Reflect(TypeBuilder<T>&)` are read field by field (see TypeRegistry.h).

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets/FieldContext.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeNames.h"
#include "platform/core/Vector.h"

namespace hole {

template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
// A whole number of the file as a long long. The parser keeps numbers above the long long range as
// unsigned; read as long long they would wrap (18446744073709551615 would become -1), so they are
// refused. The caller has checked that `j` is a whole number.
inline long long WholeNumber(const nlohmann::json& j, const LoadContext& ctx) {
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                    std::numeric_limits<long long>::max())) {
        ctx.Fail("number out of range: " + j.dump());
    }
    return j.get<long long>();
}
// A number for a float field: finite, and within the float range once narrowed (1e39 is a finite
// double but would become infinity).
inline float ReadFloat(const nlohmann::json& j, const LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, found " + std::string(j.type_name()));
    const double value = j.get<double>();
    if (!std::isfinite(value)) ctx.Fail("expected a finite number");
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        ctx.Fail("number out of range for a float: " + j.dump());
    return static_cast<float>(value);
}
// The JSON number of a float: the double its shortest round-trip text stands for.
nlohmann::ordered_json FloatJson(float value);
// Euler angles as a rotation is written: to a ten-thousandth of a degree, each in 0..360.
nlohmann::ordered_json EulerJson(Vector3 degrees);
inline nlohmann::ordered_json FloatsJson(const float* values, int count) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) array.push_back(FloatJson(values[i]));
    return array;
}
inline void ReadFloats(const nlohmann::json& j, float* out, int count, const LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) out[i] = ReadFloat(j[static_cast<std::size_t>(i)], ctx);
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static void Read(const nlohmann::json& j, bool& v, const LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false, found " + std::string(j.type_name()));
        v = j.get<bool>();
    }
    static void Copy(const bool& from, bool& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const bool& v, const SaveContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& j, T& v, const LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected a whole number, found " + std::string(j.type_name()));
        const long long value = detail::WholeNumber(j, ctx);
        bool fits;
        if constexpr (std::is_unsigned_v<T>) {
            fits = value >= 0 && static_cast<unsigned long long>(value) <= std::numeric_limits<T>::max();
        } else {
            fits = value >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                   value <= static_cast<long long>(std::numeric_limits<T>::max());
        }
        if (!fits) ctx.Fail("number out of range: " + j.dump());
        v = static_cast<T>(value);
    }
    static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const T& v, const SaveContext&) { return v; }
};

// Enums are stored as their integer value, which must fit the enum's underlying type.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& j, T& v, const LoadContext& ctx) {
        std::underlying_type_t<T> value{};
        FieldTraits<std::underlying_type_t<T>>::Read(j, value, ctx);
        v = static_cast<T>(value);
    }
    static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const T& v, const SaveContext&) { return static_cast<long long>(v); }
};

template <>
struct FieldTraits<float> {
    static void Read(const nlohmann::json& j, float& v, const LoadContext& ctx) {
        v = detail::ReadFloat(j, ctx);
    }
    static void Copy(const float& from, float& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const float& v, const SaveContext&) { return detail::FloatJson(v); }
};

template <>
struct FieldTraits<double> {
    static void Read(const nlohmann::json& j, double& v, const LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number, found " + std::string(j.type_name()));
        v = j.get<double>();
        if (!std::isfinite(v)) ctx.Fail("expected a finite number");
    }
    static void Copy(const double& from, double& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const double& v, const SaveContext&) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, const LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string, found " + std::string(j.type_name()));
        v = j.get<std::string>();
    }
    static void Copy(const std::string& from, std::string& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const std::string& v, const SaveContext&) { return v; }
};

template <>
struct FieldTraits<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, const LoadContext& ctx) {
        detail::ReadFloats(j, &v.x, 2, ctx);
    }
    static void Copy(const Vector2& from, Vector2& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const Vector2& v, const SaveContext&) {
        return detail::FloatsJson(&v.x, 2);
    }
};

template <>
struct FieldTraits<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, const LoadContext& ctx) {
        detail::ReadFloats(j, &v.x, 3, ctx);
    }
    static void Copy(const Vector3& from, Vector3& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const Vector3& v, const SaveContext&) {
        return detail::FloatsJson(&v.x, 3);
    }
};

template <>
struct FieldTraits<Vector4> {
    static void Read(const nlohmann::json& j, Vector4& v, const LoadContext& ctx) {
        detail::ReadFloats(j, &v.x, 4, ctx);
    }
    static void Copy(const Vector4& from, Vector4& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const Vector4& v, const SaveContext&) {
        return detail::FloatsJson(&v.x, 4);
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& v, const LoadContext& ctx) {
        Vector3 euler;
        detail::ReadFloats(j, &euler.x, 3, ctx);
        v = Quaternion::Euler(euler);
    }
    static void Copy(const Quaternion& from, Quaternion& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const Quaternion& v, const SaveContext&);
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static void Read(const nlohmann::json& j, Color& v, const LoadContext& ctx);
    static void Copy(const Color& from, Color& to, const CopyContext&) { to = from; }
    static nlohmann::ordered_json Write(const Color& v, const SaveContext&) {
        const float channels[4] = {v.r, v.g, v.b, v.a};
        return detail::FloatsJson(channels, 4);
    }
};

// A reference to a scene object: the id of an object (or of one of its components) in the file.
template <>
struct FieldTraits<Ref<SceneObject>> {
    static void Read(const nlohmann::json& j, Ref<SceneObject>& v, const LoadContext& ctx);
    static void Copy(const Ref<SceneObject>& from, Ref<SceneObject>& to, const CopyContext& ctx) {
        to = Ref<SceneObject>(ctx.Map(from.get()));
    }
    static nlohmann::ordered_json Write(const Ref<SceneObject>& v, const SaveContext& ctx) {
        const std::optional<long long> id = ctx.IdOf(v.get());
        return id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
    }
};

namespace detail {
Component* ResolveComponent(const nlohmann::json& j, const LoadContext& ctx, bool (*matches)(Component*),
                            const char* typeName);
}

// A reference to a component: the id of the component, or of an object that carries one.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, const LoadContext& ctx) {
        Component* c = detail::ResolveComponent(
            j, ctx, [](Component* candidate) { return dynamic_cast<T*>(candidate) != nullptr; },
            TypeNames::Of(typeid(T)).c_str());
        v = Ref<T>(dynamic_cast<T*>(c));
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
        to = Ref<T>(ctx.Map(from.get()));
    }
    static nlohmann::ordered_json Write(const Ref<T>& v, const SaveContext& ctx) {
        const std::optional<long long> id = ctx.IdOf(static_cast<const Component*>(v.get()));
        return id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, const LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array, found " + std::string(j.type_name()));
        std::vector<T> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldTraits<T>::Read(j[i], values[i], ctx);
        v = std::move(values);
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& ctx) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], ctx);
    }
    static nlohmann::ordered_json Write(const std::vector<T>& v, const SaveContext& ctx) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const T& element : v) array.push_back(FieldTraits<T>::Write(element, ctx));
        return array;
    }
};

}  // namespace hole
