/*
 * Maps C++ types to short readable names in one shared table. Of demangles a type on first request
 * and stores the result; Set overwrites any stored entry.
 */
#include "platform/core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace hole {
namespace {
std::unordered_map<std::type_index, std::string>& Names() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
}  // namespace

std::string TypeNames::Of(const std::type_info& type) {
    auto& names = Names();
    if (auto it = names.find(type); it != names.end()) return it->second;
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Keep the simple name: no namespaces, no template arguments' namespaces.
    const auto lt = name.find('<');
    // Searching back from '<' ignores any "::" among the arguments: "hole::Box<int>" gives
    // "Box<int>".
    const auto colon = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    names.emplace(type, name);
    return name;
}

void TypeNames::Set(const std::type_info& type, std::string name) {
    Names()[type] = std::move(name);
}

}  // namespace hole
