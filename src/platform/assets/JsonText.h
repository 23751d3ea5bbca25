#pragma once
// JSON as compact text, with numbers in the engine's invariant general format (NumberText).
//
// No white space anywhere; members in the node's order, ',' between them, ':' between key and
// value. Floating-point numbers are written as doubles with at most 15 significant digits
// ("1.5", "-3", "9.99999974737875E-06" for the float nearest 1e-5), integers as they are. A value
// that is not finite has no JSON form and is written null.

#include <string>

#include <nlohmann/json.hpp>

namespace hole {

class JsonText {
public:
    static std::string Compact(const nlohmann::json& node);
};

}  // namespace hole
