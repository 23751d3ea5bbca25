#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hole/HoleTestScene.h"
#include "platform/render/Window.h"
#include "platform/services/LocalAdMediationClient.h"

using namespace hole;

namespace {

// Remembers every pause and resume it hears.
class PauseRecorder : public Component {
public:
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

// The game scene in a real window; the system's events are pushed on SDL's queue and pumped as in
// a frame of the game.
class ApplicationPause : public test::HoleTestScene {
protected:
    void SetUp() override {
        WindowOptions options;
        options.title = "pause test";
        options.vsync = false;
        options.hidden = true;
        std::string error;
        if (!window.Create(options, &error)) GTEST_SKIP() << "no display: " << error;
        ads = std::make_shared<LocalAdMediationClient>(AdMediationOptions{});
        Services::SetAdMediation(ads);
        LoadGame();
        recorder = engine->CreateObject("recorder")->AddComponent<PauseRecorder>();
        window.PumpEvents();  // what the window manager said about the new window
        engine->SetApplicationPaused(false);
        recorder->heard.clear();
    }
    void TearDown() override {
        engine.reset();
        window.Destroy();
    }
    void Deliver(AppLifecycleEvent event) {
        ASSERT_TRUE(window.PushLifecycleEvent(event));
        window.PumpEvents();
    }

    Window window;
    std::shared_ptr<LocalAdMediationClient> ads;
    PauseRecorder* recorder = nullptr;
};

TEST_F(ApplicationPause, MinimiseFocusAndLifecycleEventsPauseAndResumeTheGameAndItsAds) {
    struct Step {
        AppLifecycleEvent event;
        bool paused;
    };
    const Step steps[] = {
        {AppLifecycleEvent::Minimized, true},         {AppLifecycleEvent::Restored, false},
        {AppLifecycleEvent::FocusLost, true},         {AppLifecycleEvent::FocusGained, false},
        {AppLifecycleEvent::EnteredBackground, true}, {AppLifecycleEvent::EnteredForeground, false},
    };
    std::vector<bool> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.event));
        Deliver(step.event);
        expected.push_back(step.paused);
        EXPECT_EQ(engine->applicationPaused(), step.paused);
        // The game manager hands it to the ad mediation.
        EXPECT_EQ(ads->IsPaused(), step.paused);
    }
    EXPECT_EQ(recorder->heard, expected);
    // A second minimise while paused is no news.
    Deliver(AppLifecycleEvent::Minimized);
    Deliver(AppLifecycleEvent::FocusLost);
    EXPECT_EQ(recorder->heard.size(), expected.size() + 1);
}

TEST_F(ApplicationPause, InactiveOrDisabledComponentsAreNotTold) {
    recorder->SetEnabled(false);
    auto* other = engine->CreateObject("other")->AddComponent<PauseRecorder>();
    other->gameObject().SetActive(false);
    Deliver(AppLifecycleEvent::Minimized);
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_TRUE(other->heard.empty());
    EXPECT_TRUE(ads->IsPaused());
}

}  // namespace
