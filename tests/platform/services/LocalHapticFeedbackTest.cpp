/*
 * Checks that the local haptics client notes each pulse with its kind and the time of the clock it
 * shares with the services. The total goes on counting while the list of calls is cut to the
 * newest ones, so the two drift apart in a long run. The last test reaches the same client through
 * Services.
 */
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

// A long session (a level vibrates a few times; thousands of levels in one run) keeps only the newest
// pulses, so memory stays flat however long the game runs.
TEST(LocalHapticFeedback, ALongSessionKeepsOnlyTheNewestPulses) {
    auto clock = std::make_shared<ServiceClock>();
    LocalHapticFeedback haptics(clock);
    const std::size_t pulses = 50000;
    for (std::size_t i = 0; i < pulses; ++i) {
        // The time equals the index of the pulse, which lets the checks below tell exactly which
        // pulses were kept.
        clock->Set(static_cast<double>(i));
        haptics.Trigger(i % 2 ? HapticFeedbackType::ImpactHeavy : HapticFeedbackType::SelectionChange);
    }
    // Count() without a kind covers all pulses ever triggered, including those no longer in the
    // list.
    EXPECT_EQ(haptics.Count(), pulses);
    const std::vector<HapticCall> kept = haptics.Calls();
    ASSERT_LE(kept.size(), 4096u);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().time, static_cast<double>(pulses - 1));  // the newest is kept
    // The kept pulses must be an unbroken run up to the newest: if 4096 are kept, the first one
    // has time 50000 - 4096 = 45904.
    EXPECT_EQ(kept.front().time, static_cast<double>(pulses - kept.size()));
    // Counting by kind looks only at the kept pulses, so the two kinds add up to the list and not
    // to 50000.
    EXPECT_EQ(
        haptics.Count(HapticFeedbackType::ImpactHeavy) + haptics.Count(HapticFeedbackType::SelectionChange),
        kept.size());
}

class ServicesHapticsTest : public testsupport::ServicesTest {};

TEST_F(ServicesHapticsTest, TheAccessPointHandsOutTheRecordingPluginOnTheServiceClock) {
    Services::Pump(0.25f);
    Services::Haptics().Trigger(HapticFeedbackType::SelectionChange);
    // Services hands out the interface; the cast shows that the recording client is behind it and
    // gives access to its list.
    auto* local = dynamic_cast<LocalHapticFeedback*>(&Services::Haptics());
    ASSERT_NE(local, nullptr);
    ASSERT_EQ(local->Count(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(local->Calls()[0].time), 0.25f);
}

}  // namespace
}  // namespace hole
