/*
 * Looks up the machine's host name and turns it into a list of textual IP addresses, either
 * through an installed resolver or through getaddrinfo. The installed resolver is shared state
 * behind a mutex, and failures come back as an empty name or list.
 */
#include "platform/core/HostAddresses.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <mutex>

namespace hole {
namespace {

struct ResolverState {
    std::mutex mutex;
    HostAddresses::Resolver resolver;
};

ResolverState& State() {
    static ResolverState state;
    return state;
}

}  // namespace

std::string HostAddresses::HostName() {
    // Zero-filled, with the last byte withheld from gethostname, so the name stays terminated even
    // if it is cut short.
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

std::vector<HostAddress> HostAddresses::OfOwnHost() {
    Resolver resolver;
    {
        // Copy the resolver under the lock and call it after release: a slow lookup then does not
        // hold up SetResolver, and a resolver may itself call SetResolver without deadlock.
        std::lock_guard lock(State().mutex);
        resolver = State().resolver;
    }
    const std::string host = HostName();
    return resolver ? resolver(host) : SystemResolve(host);
}

void HostAddresses::SetResolver(Resolver resolver) {
    std::lock_guard lock(State().mutex);
    State().resolver = std::move(resolver);
}

std::vector<HostAddress> HostAddresses::SystemResolve(const std::string& hostName) {
    std::vector<HostAddress> found;
    if (hostName.empty()) return found;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address instead of one per socket type
    addrinfo* list = nullptr;
    if (getaddrinfo(hostName.c_str(), nullptr, &hints, &list) != 0) return found;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        std::array<char, INET6_ADDRSTRLEN> text{};
        if (entry->ai_family == AF_INET) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size()))
                found.push_back({HostAddress::Family::IPv4, text.data()});
        } else if (entry->ai_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
            if (inet_ntop(AF_INET6, &address->sin6_addr, text.data(), text.size()))
                found.push_back({HostAddress::Family::IPv6, text.data()});
        }
    }
    // The addresses were copied out as strings, so nothing returned points into the list.
    freeaddrinfo(list);
    return found;
}

}  // namespace hole
