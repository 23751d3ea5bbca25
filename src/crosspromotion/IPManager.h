#pragma once
// IPManager: the device's own IPv4 address for the activation parameter string.

#include <string>

namespace Tandrel::CrossPromotion {

class IPManager {
public:
    // The first IPv4 address among the addresses of the device's host name, in dotted decimal.
    // Throws std::runtime_error("No network adapters with an IPv4 address in the system!") when
    // there is none.
    static std::string GetLocalIPAddress();
};

}  // namespace Tandrel::CrossPromotion
