#include <gtest/gtest.h>

#include "platform/services/LocalHapticFeedback.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

TEST(LocalHapticFeedback, RecordsEachPulseWithItsKindAndClockTime) {
    auto clock = std::make_shared<ServiceClock>();
    LocalHapticFeedback haptics(clock);
    EXPECT_TRUE(haptics.IsSupported());
    clock->Set(1.5);
    haptics.Trigger(HapticFeedbackType::SelectionChange);
    clock->Set(2.0);
    haptics.Trigger(HapticFeedbackType::SelectionChange);
    haptics.Trigger(HapticFeedbackType::ImpactHeavy);
    haptics.Trigger(HapticFeedbackType::None);  // no pulse

    EXPECT_EQ(haptics.Count(), 3u);
    EXPECT_EQ(haptics.Count(HapticFeedbackType::SelectionChange), 2u);
    EXPECT_EQ(haptics.Count(HapticFeedbackType::ImpactHeavy), 1u);
    EXPECT_EQ(haptics.Calls()[0].time, 1.5);
    EXPECT_EQ(haptics.Calls()[1].time, 2.0);
    haptics.Clear();
    EXPECT_EQ(haptics.Count(), 0u);
}

class ServicesHapticsTest : public testsupport::ServicesTest {};

TEST_F(ServicesHapticsTest, TheAccessPointHandsOutTheRecordingPluginOnTheServiceClock) {
    Services::Pump(0.25f);
    Services::Haptics().Trigger(HapticFeedbackType::SelectionChange);
    auto* local = dynamic_cast<LocalHapticFeedback*>(&Services::Haptics());
    ASSERT_NE(local, nullptr);
    ASSERT_EQ(local->Count(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(local->Calls()[0].time), 0.25f);
}

}  // namespace
}  // namespace hole
