#pragma once
// The network addresses of the device's own host name, through a resolver that tests replace (they
// never resolve a real host).
//
// Main thread only for SetResolver; OfOwnHost may be called from any thread.

#include <functional>
#include <string>
#include <vector>

namespace hole {

struct HostAddress {
    enum class Family { IPv4, IPv6 };
    Family family = Family::IPv4;
    std::string text;  // dotted decimal for IPv4, the usual colon form for IPv6
};

class HostAddresses {
public:
    // Answers the addresses of `hostName` in the resolver's order; empty when it resolves to none.
    using Resolver = std::function<std::vector<HostAddress>(const std::string& hostName)>;

    // The device's host name ("" when it has none).
    static std::string HostName();
    // The addresses of HostName() through the resolver in force.
    static std::vector<HostAddress> OfOwnHost();

    // Replaces the resolver; an empty one puts the system's resolver (getaddrinfo) back.
    static void SetResolver(Resolver resolver);
    // The system's resolver.
    static std::vector<HostAddress> SystemResolve(const std::string& hostName);
};

}  // namespace hole
