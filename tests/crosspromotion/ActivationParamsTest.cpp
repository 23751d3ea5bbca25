/*
 * Pins the text form of the activation parameters and the choice of the device's own address. The
 * first tests compare the whole text that Sample() yields, so a moved separator or a swapped field
 * shows at once. The address tests replace the process-wide host resolver with a fixed answer, and
 * their fixture's destructor puts an empty one back so that later tests in the process do not see
 * it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "crosspromotion/ActivationParams.h"
#include "crosspromotion/IPManager.h"
#include "platform/core/HostAddresses.h"

namespace {

using Tandrel::CrossPromotion::ActivationParams;
using Tandrel::CrossPromotion::IPManager;

// isShowLog is not set here, so the True in the sixth field of the expected texts also pins its
// default.
ActivationParams Sample() {
    ActivationParams p;
    p.advertisingId = "ad";
    p.packageIdentifier = "com.tandrel.hole";
    p.version = "0.1.0";
    p.productName = "Hole";
    p.secretKey = "KEY";
    p.deviceModel = "Model";
    p.deviceName = "Name";
    p.deviceType = "Desktop";
    p.operatingSystem = "Linux 6 64bit";
    p.systemLanguage = "English";
    p.ipv4Address = "10.0.0.2";
    return p;
}

TEST(ActivationParams, TwelveFieldsEachEndedBySemicolonThenTwoMore) {
    ActivationParams p = Sample();
    EXPECT_EQ(p.ToString(),
              "ad;com.tandrel.hole;0.1.0;Hole;KEY;True;Model;Name;Desktop;Linux 6 64bit;English;10.0.0.2;;;");
    p.isShowLog = false;
    p.advertisingId.clear();
    EXPECT_EQ(p.ToString(),
              ";com.tandrel.hole;0.1.0;Hole;KEY;False;Model;Name;Desktop;Linux 6 64bit;English;10.0.0.2;;;");
}

TEST(ActivationParams, ASemicolonInsideAFieldCannotShiftTheOthers) {
    ActivationParams p = Sample();
    // The semicolon comes out as a comma, which keeps the text at fourteen separators and the
    // fields after the name at their places.
    p.deviceName = "Bob;s phone";
    EXPECT_EQ(p.ToString(),
              "ad;com.tandrel.hole;0.1.0;Hole;KEY;True;Model;Bob,s phone;Desktop;Linux 6 "
              "64bit;English;10.0.0.2;;;");
}

TEST(ActivationParams, WithoutSecretKeyEmptiesTheFifthFieldOnly) {
    EXPECT_EQ(ActivationParams::WithoutSecretKey(Sample().ToString()),
              "ad;com.tandrel.hole;0.1.0;Hole;;True;Model;Name;Desktop;Linux 6 64bit;English;10.0.0.2;;;");
    // The key is what follows the fourth semicolon, and it may end the text without a semicolon of
    // its own. "a;b;c" has no fifth field and comes back unchanged.
    EXPECT_EQ(ActivationParams::WithoutSecretKey("a;b;c;d;KEY"), "a;b;c;d;");
    EXPECT_EQ(ActivationParams::WithoutSecretKey("a;b;c"), "a;b;c");
    EXPECT_EQ(ActivationParams::WithoutSecretKey(""), "");
}

class IPManagerTest : public ::testing::Test {
protected:
    ~IPManagerTest() override { hole::HostAddresses::SetResolver({}); }
    static void Answer(std::vector<hole::HostAddress> addresses) {
        // The lambda keeps its own copy of the addresses, because the resolver runs after Answer
        // has returned.
        hole::HostAddresses::SetResolver([addresses](const std::string& host) {
            EXPECT_EQ(host, hole::HostAddresses::HostName()) << "the device's own name is resolved";
            return addresses;
        });
    }
};

TEST_F(IPManagerTest, TheFirstIpv4AddressOfTheOwnHostIsTaken) {
    using F = hole::HostAddress::Family;
    Answer({{F::IPv6, "::1"}, {F::IPv4, "192.168.1.20"}, {F::IPv4, "10.0.0.7"}});
    EXPECT_EQ(IPManager::GetLocalIPAddress(), "192.168.1.20");
}

TEST_F(IPManagerTest, WithoutAnIpv4AddressItFailsWithItsMessage) {
    using F = hole::HostAddress::Family;
    for (const std::vector<hole::HostAddress>& answer :
         {std::vector<hole::HostAddress>{}, std::vector<hole::HostAddress>{{F::IPv6, "fe80::1"}}}) {
        Answer(answer);
        try {
            IPManager::GetLocalIPAddress();
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "No network adapters with an IPv4 address in the system!");
        }
    }
}

}  // namespace
