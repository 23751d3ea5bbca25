/*
 * Returns the first IPv4 entry in the order the host lists them; an empty list, or one of other
 * families only, ends in the exception.
 */
#include "crosspromotion/IPManager.h"

#include <stdexcept>

#include "platform/core/HostAddresses.h"

namespace Tandrel::CrossPromotion {

std::string IPManager::GetLocalIPAddress() {
    for (const hole::HostAddress& address : hole::HostAddresses::OfOwnHost()) {
        if (address.family == hole::HostAddress::Family::IPv4) return address.text;
    }
    throw std::runtime_error("No network adapters with an IPv4 address in the system!");
}

}  // namespace Tandrel::CrossPromotion
