#pragma once
// Readable names of C++ types: the registered name when a type registered one, else the demangled
// C++ name without namespaces.

#include <string>
#include <typeindex>

namespace hole {

class TypeNames {
public:
    static std::string Of(const std::type_info& type);
    static void Set(const std::type_info& type, std::string name);
};

}  // namespace hole
