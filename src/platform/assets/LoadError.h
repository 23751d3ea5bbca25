#pragma once
// The one error a scene or template file gives when it does not load: it names the file, the object
// and the field.

#include <stdexcept>
#include <string>

namespace hole {

class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hole
