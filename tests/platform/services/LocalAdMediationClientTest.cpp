/*
 * Takes the ad client through loading, showing and closing an interstitial, with time moved by
 * hand. Pump(dt) advances the timers and raises the waiting events, so a state can change before
 * its event is heard. The fixture notes the events as strings in the order they are raised and
 * fixes the load at 0.5 s and the show at 3 s, which lets a number of frames stand for a time. One
 * test goes through Services instead and pumps the shared client.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"

#include "platform/services/LocalAdMediationClient.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

using State = LocalAdMediationClient::InterstitialState;

// Records the order of the raised events.
class AdMediationTest : public testsupport::ServicesTest {
protected:
    AdMediationTest() { EXPECT_TRUE(store_->Open(folder_.path() / "events.db")); }

    std::unique_ptr<LocalAdMediationClient> Make(bool loadFails = false) {
        AdMediationOptions options;
        options.store = store_;
        options.loadTime = 0.5;
        options.showDuration = 3.0;
        options.loadFails = loadFails;
        auto client = std::make_unique<LocalAdMediationClient>(options);
        // The listeners write to the fixture, so a client must not outlive it; the tests keep
        // theirs in local variables.
        client->InterstitialAdReady.Add([this] { events_.push_back("ready"); });
        client->InterstitialAdLoadFailed.Add(
            [this](const AdError& e) { events_.push_back("loadFailed:" + std::to_string(e.Code)); });
        client->InterstitialAdOpened.Add([this] { events_.push_back("opened"); });
        client->InterstitialAdShowSucceeded.Add([this] { events_.push_back("showSucceeded"); });
        client->InterstitialAdShowFailed.Add(
            [this](const AdError& e) { events_.push_back("showFailed:" + std::to_string(e.Code)); });
        client->InterstitialAdClosed.Add([this] { events_.push_back("closed"); });
        return client;
    }
    // Steps of 0.1f do not add up exactly, so the tests stay a frame clear of each limit: 4 frames
    // (0.4 s) are too few for a load and 6 (0.6 s) are enough, and a show is still up after 29
    // frames but over after 31.
    static void Frames(LocalAdMediationClient& client, int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) client.Pump(dt);
    }

    std::shared_ptr<EventStore> store_ = std::make_shared<EventStore>();
    std::vector<std::string> events_;
};

TEST_F(AdMediationTest, LoadShowAndCloseAfterTheShowTime) {
    auto ads = Make();
    ads->Init("app-key", {"interstitial"});
    ads->LoadInterstitial();
    EXPECT_EQ(ads->State(), State::Loading);
    Frames(*ads, 4);
    EXPECT_FALSE(ads->IsInterstitialReady());
    Frames(*ads, 2);
    EXPECT_TRUE(ads->IsInterstitialReady());

    ads->ShowInterstitial("Level_Complete");
    EXPECT_TRUE(ads->IsShowingInterstitial()) << "the overlay is up at once";
    EXPECT_EQ(ads->ShowingPlacement(), "Level_Complete");
    EXPECT_EQ(events_, (std::vector<std::string>{"ready"})) << "events wait for the next pump";
    Frames(*ads, 29);
    EXPECT_TRUE(ads->IsShowingInterstitial());
    Frames(*ads, 2);
    EXPECT_FALSE(ads->IsShowingInterstitial());
    EXPECT_EQ(ads->State(), State::Empty) << "a shown interstitial needs a new load";
    EXPECT_EQ(events_, (std::vector<std::string>{"ready", "opened", "showSucceeded", "closed"}));
    EXPECT_EQ(store_->Count(EventQuery{"ad_mediation", "impression", "Level_Complete"}), 1u);
}

TEST_F(AdMediationTest, CloseCallEndsTheShowAndPauseFreezesTheTimers) {
    auto ads = Make();
    ads->Init("app-key", {"interstitial"});
    ads->LoadInterstitial();
    ads->OnApplicationPause(true);
    // Twenty frames are 2 s, four times the load time, yet the load must not finish. The 6 frames
    // after the pause then have to be enough.
    Frames(*ads, 20);
    EXPECT_EQ(ads->State(), State::Loading);
    ads->OnApplicationPause(false);
    Frames(*ads, 6);
    ads->ShowInterstitial("Level_Complete");
    ads->CloseInterstitial();
    EXPECT_FALSE(ads->IsShowingInterstitial());
    // A step of zero raises the waiting events without moving any timer, so the close event can
    // only come from the call above.
    ads->Pump(0.0f);
    EXPECT_EQ(events_.back(), "closed");
}

TEST_F(AdMediationTest, FailedLoadsAndShowsRaiseTheirEvents) {
    struct Case {
        const char* name;
        bool init;
        std::vector<std::string> units;
        bool loadFails;
        int code;
    };
    const Case cases[] = {
        {"not initialised", false, {}, false, LocalAdMediationClient::ErrorNotInitialized},
        {"no interstitial unit", true, {"rewarded"}, false, LocalAdMediationClient::ErrorNoAdUnit},
        {"no fill", true, {"interstitial"}, true, LocalAdMediationClient::ErrorNoFill},
    };
    for (const Case& c : cases) {
        // The event list belongs to the fixture and is shared by the cases, while the client is
        // new for each.
        events_.clear();
        auto ads = Make(c.loadFails);
        if (c.init) ads->Init("app-key", c.units);
        ads->LoadInterstitial();
        Frames(*ads, 6);
        EXPECT_EQ(ads->State(), State::Empty) << c.name;
        ads->ShowInterstitial("Level_Complete");  // nothing loaded: the flow goes on
        EXPECT_FALSE(ads->IsShowingInterstitial()) << c.name;
        ads->Pump(0.0f);
        // Each case must give exactly one load failure with its own code, then one show failure. A
        // caller that waits for one of the two events before it goes on is therefore never left
        // hanging.
        EXPECT_EQ(events_, (std::vector<std::string>{
                               "loadFailed:" + std::to_string(c.code),
                               "showFailed:" + std::to_string(LocalAdMediationClient::ErrorNotReady)}))
            << c.name;
    }
    // The store is shared by the three cases, so zero means that no failed load or show was
    // recorded as an impression.
    EXPECT_EQ(store_->Count(EventQuery{"ad_mediation", "", ""}), 0u);
}

TEST_F(AdMediationTest, ARepeatedInitIsRoutineAndOnlyADifferentOneWarns) {
    // Every game scene starts the client again; only a clash with the first set-up is worth a warning.
    struct Case {
        const char* name;
        const char* key;
        std::vector<std::string> units;
        bool warns;
    };
    const Case cases[] = {
        {"the same again", "app-key", {"interstitial"}, false},
        {"another key", "other-key", {"interstitial"}, true},
        {"other units", "app-key", {"rewarded"}, true},
    };
    for (const Case& c : cases) {
        auto ads = Make();
        ads->Init("app-key", {"interstitial"});
        // Clearing here leaves only the lines of the second Init to be searched.
        Log::ClearRecent();
        ads->Init(c.key, c.units);
        EXPECT_EQ(Log::RecentContains("already initialised", LogChannel::Warning), c.warns) << c.name;
        // The repeat is logged in either case; only the channel differs, so a harmless one is
        // still visible as a plain message.
        EXPECT_TRUE(
            Log::RecentContains("already initialised", c.warns ? LogChannel::Warning : LogChannel::Message))
            << c.name;
        // In the "other units" case this load would fail if the second Init had replaced the
        // units.
        ads->LoadInterstitial();  // the first set-up stands: its interstitial unit still loads
        Frames(*ads, 6);
        EXPECT_TRUE(ads->IsInterstitialReady()) << c.name;
    }
}

TEST_F(AdMediationTest, ListenerThatReloadsOnCloseRunsItsLoadInTheSamePump) {
    auto ads = Make();
    ads->Init("app-key", {"interstitial"});
    // This listener calls back into the client while Pump is still raising events, so the client
    // must accept a new load at that point.
    ads->InterstitialAdClosed.Add([&] { ads->LoadInterstitial(); });
    ads->LoadInterstitial();
    Frames(*ads, 6);
    ads->ShowInterstitial("Level_Complete");
    ads->CloseInterstitial();
    ads->Pump(0.0f);
    // Loading straight after the pump that raised the close event shows that the listener's
    // request was taken up without waiting for another frame.
    EXPECT_EQ(ads->State(), State::Loading);
    Frames(*ads, 6);
    EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(AdMediationTest, ServicesPumpDrivesTheEmbeddedClientAndTheAppKeyIsNeverLogged) {
    AdMediationClient& ads = Services::AdMediation();
    ads.Init("abcdef12", {"interstitial"});
    ads.LoadInterstitial();
    // Forty frames of 1/60 s come to about 0.667 s, enough for the load here. The service clock
    // must show the same sum, with a small tolerance because the step is a float.
    for (int i = 0; i < 40; ++i) Services::Pump(1.0f / 60.0f);
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_NEAR(Services::Clock()->Now(), 40.0 / 60.0, 1e-6);
    // The key was passed to Init above, and no recent log line of any channel may contain it.
    for (const LogLine& line : Log::Recent()) EXPECT_EQ(line.text.find("abcdef12"), std::string::npos);
}

TEST_F(AdMediationTest, LoadAskedWhileShowingStartsWhenTheShownOneCloses) {
    // A game loads the next interstitial as its next scene starts, while the last one may still be up.
    struct Case {
        const char* name;
        bool closeByTap;
    };
    for (const Case c : {Case{"closed by its timer", false}, Case{"closed by a tap", true}}) {
        events_.clear();
        auto ads = Make();
        ads->Init("app-key", {"interstitial"});
        ads->LoadInterstitial();
        Frames(*ads, 6);
        ads->ShowInterstitial("Level_Complete");
        Frames(*ads, 5);
        // The request comes 0.5 s into the show. It has to be remembered without disturbing the
        // interstitial on screen.
        ads->LoadInterstitial();
        EXPECT_TRUE(ads->IsShowingInterstitial()) << c.name << ": the shown one stays up";
        if (c.closeByTap) {
            ads->CloseInterstitial();
        } else {
            // With the 5 frames before, this makes 31, or 3.1 s, just past the show time of 3 s.
            Frames(*ads, 26);
        }
        // The remembered load starts with the close itself: after a tap, no pump lies between
        // CloseInterstitial and this check.
        EXPECT_EQ(ads->State(), State::Loading) << c.name;
        Frames(*ads, 6);
        ASSERT_TRUE(ads->IsInterstitialReady()) << c.name;
        ads->ShowInterstitial("Level_Complete");
        EXPECT_TRUE(ads->IsShowingInterstitial()) << c.name << ": the next win gets its interstitial";
        // The second show has only queued its events so far; one frame raises them for the count
        // below.
        Frames(*ads, 1);
        EXPECT_EQ(std::count(events_.begin(), events_.end(), "showSucceeded"), 2) << c.name;
        // The early request must be put off, not answered with a load failure.
        EXPECT_EQ(std::count(events_.begin(), events_.end(), "loadFailed:1036"), 0) << c.name;
    }
}

TEST_F(AdMediationTest, AShowThatCannotHappenIsLoggedWithItsReason) {
    auto ads = Make();
    ads->Init("app-key", {"interstitial"});
    // Removes what Init logged, so the warning below belongs to the show.
    Log::ClearRecent();
    ads->ShowInterstitial("Level_Complete");
    EXPECT_TRUE(
        Log::RecentContains("'Level_Complete' not shown: no interstitial loaded", LogChannel::Warning));
}

}  // namespace
}  // namespace hole
