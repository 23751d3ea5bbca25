/*
 * Checks that HostAddresses turns a host text into addresses tagged with their family, and that
 * the resolver behind OfOwnHost can be replaced. The replacement is shared static state, so the
 * test that sets it also takes it out again.
 */
#include <gtest/gtest.h>

#include "platform/core/HostAddresses.h"

namespace hole {
namespace {

// Numeric hosts only: the system resolver answers them without asking any name service.
TEST(HostAddresses, TheSystemResolverTellsIpv4FromIpv6) {
    const std::vector<HostAddress> v4 = HostAddresses::SystemResolve("192.0.2.17");
    ASSERT_EQ(v4.size(), 1u);
    EXPECT_EQ(v4[0].family, HostAddress::Family::IPv4);
    EXPECT_EQ(v4[0].text, "192.0.2.17");
    const std::vector<HostAddress> v6 = HostAddresses::SystemResolve("::1");
    ASSERT_EQ(v6.size(), 1u);
    EXPECT_EQ(v6[0].family, HostAddress::Family::IPv6);
    EXPECT_EQ(v6[0].text, "::1");
    // An empty host gives an empty list, not an exception.
    EXPECT_TRUE(HostAddresses::SystemResolve("").empty());
}

TEST(HostAddresses, AReplacedResolverAnswersForTheOwnHostName) {
    std::string asked;
    HostAddresses::SetResolver([&](const std::string& host) {
        asked = host;
        return std::vector<HostAddress>{{HostAddress::Family::IPv4, "10.9.8.7"}};
    });
    const std::vector<HostAddress> own = HostAddresses::OfOwnHost();
    // The lambda refers to the local variable asked, so it must be gone from HostAddresses before
    // this test returns.
    HostAddresses::SetResolver({});
    EXPECT_EQ(asked, HostAddresses::HostName());
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].text, "10.9.8.7");
}

}  // namespace
}  // namespace hole
