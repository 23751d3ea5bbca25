/*
 * Checks when a haptic pulse is passed on, using a local haptics service that records pulses so
 * that they can be counted. A manager stores its start time in a static field, and collect pulses
 * are dropped until 50 ms have passed since then, while fail pulses ignore the window. Time
 * advances through physics steps of 20 ms, so the tests choose exactly where in the window a call
 * falls.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "gameplay/RegisterFeedbackTypes.h"
#include "gameplay/VibrationManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/services/LocalHapticFeedback.h"
#include "platform/services/Services.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

class VibrationManagerTest : public test::EngineFixture {
protected:
    VibrationManagerTest() {
        RegisterFeedbackTypes(TypeRegistry::Instance());
        // The field is static and would keep the stamp of an earlier test. Minus infinity makes
        // the elapsed time infinite, so nothing is suppressed until a manager starts.
        VibrationManager::_lastVabrate = -std::numeric_limits<double>::infinity();
        haptics = std::make_shared<LocalHapticFeedback>(Services::Clock());
        Services::SetHaptics(haptics);
    }
    ~VibrationManagerTest() override {
        // The platform is global to the process; left on Android, it would silence the tests that
        // follow.
        Application::SetPlatform(RuntimePlatform::Desktop);
        Services::Reset();
    }

    // A manager that has started (its first frame ran, at 0.02 s on the engine clock).
    VibrationManager& StartedManager() {
        LoadJson(R"({"objects": [{"name": "Vibration", "components": [{"type": "VibrationManager"}]}]})");
        StepPhysics(1);
        return *engine->FindObjectOfType<VibrationManager>();
    }

    std::shared_ptr<LocalHapticFeedback> haptics;
};

TEST_F(VibrationManagerTest, CollectPulsesAreDroppedOnlyInTheFirst50MillisecondsAfterStart) {
    VibrationManager& manager = StartedManager();
    // Starting the manager stamps the current time, and the 50 ms are counted from this value.
    EXPECT_DOUBLE_EQ(VibrationManager::_lastVabrate, Time::realtimeSinceStartup());

    manager.HandleCollect();  // 0 ms after start
    StepPhysics(2);           // 40 ms
    manager.HandleCollect();
    EXPECT_EQ(haptics->Count(), 0u);

    StepPhysics(1);  // 60 ms: every call from now on passes, however close together
    manager.HandleCollect();
    // Pulses that pass do not restart the window, so three calls at the same instant give three
    // pulses.
    manager.HandleCollect();
    manager.HandleCollect();
    EXPECT_EQ(haptics->Count(HapticFeedbackType::SelectionChange), 3u);
}

TEST_F(VibrationManagerTest, FailPulsesPassAtAnyTime) {
    VibrationManager& manager = StartedManager();
    manager.HandleFail();
    manager.HandleFail();
    EXPECT_EQ(haptics->Count(HapticFeedbackType::SelectionChange), 2u);
}

TEST_F(VibrationManagerTest, NothingIsSuppressedBeforeAnyManagerStarted) {
    // The static call needs no manager in the scene. With the stamp still at minus infinity, the
    // window counts as long over.
    VibrationManager::Vibrate(HapticFeedbackType::SelectionChange, false);
    EXPECT_EQ(haptics->Count(), 1u);
}

TEST_F(VibrationManagerTest, AndroidGivesNoPulse) {
    VibrationManager& manager = StartedManager();
    Application::SetPlatform(RuntimePlatform::Android);
    manager.HandleFail();
    // Five steps are 100 ms, well past the window, so the zero count is due to the platform and
    // not to the start-up suppression.
    StepPhysics(5);
    manager.HandleCollect();
    EXPECT_EQ(haptics->Count(), 0u);
}

TEST_F(VibrationManagerTest, AReloadedSceneOpensTheWindowAgain) {
    StartedManager();
    StepPhysics(10);
    // The new scene's manager starts later on the same clock; its window counts from then.
    VibrationManager& second = StartedManager();
    // The first stamp is about 220 ms old by now, so this pulse would pass if the second start had
    // not renewed it.
    second.HandleCollect();
    EXPECT_EQ(haptics->Count(), 0u);
}

}  // namespace
