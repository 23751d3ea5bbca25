/*
 * Tests the controller from its requests through activation to its life across scene loads.
 * Initialize builds the provider, looks up the advertising identifier and the address, sends the
 * parameter text and then runs the provider's start routine; each step needs the one before it,
 * and several tests break the chain at one point and check what was left undone. A show request
 * stores a completion, which a later event text from the plugin takes out and calls. The fixture's
 * recording bridge stands in for Java in both directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossPromotionFixture.h"
#include "crosspromotion/ActivationParams.h"
#include "crosspromotion/InHouseCrossPromotionAndroid.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/SystemInfo.h"

namespace {

using namespace crosspromotiontest;
using Tandrel::CrossPromotion::InHouseCrossPromotionAndroid;
using Tandrel::CrossPromotion::InHouseCrossPromotionHelper;
using Tandrel::CrossPromotion::InHouseCrossPromotionProvider;

// Keeps empty fields: n separators always give n + 1 parts. "a;;b" gives "a", "" and "b", "x;"
// gives "x" and "", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

class InHouseCrossPromotionHelperTest : public CrossPromotionFixture {};

// --- Routing of the plugin's event texts ----------------------------------------------------------

enum class Pending { None, Interstitial, RewardVideo };

// One row of the routing table: the request made beforehand, the texts then sent, and what must
// follow. The two init counters stand last and have defaults, so a row that expects none can leave
// them out.
struct RoutingCase {
    const char* name;
    Pending pending;
    std::vector<std::string> texts;
    std::vector<bool> completions;  // what the pending completion was called with, in order
    int errorLines;                 // "ad request failed to load: " lines
    int interstitialInits = 0;
    int rewardInits = 0;
};

// WithParamInterface is used instead of TestWithParam because the fixture already derives from
// ::testing::Test, and TestWithParam would bring in a second copy of that base.
class LogEventRouting : public CrossPromotionFixture, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(LogEventRouting, CompletesThePendingRequestAsTheTableSays) {
    const RoutingCase& c = GetParam();
    InHouseCrossPromotionHelper* helper = MakeHelper();
    helper->Initialize();
    std::vector<bool> completions;
    int interstitialInits = 0;
    int rewardInits = 0;
    helper->OnIntertitialInitEvent = [&] { ++interstitialInits; };
    helper->OnRewardVideoInitEvent = [&] { ++rewardInits; };
    const auto record = [&](bool result) { completions.push_back(result); };
    if (c.pending == Pending::Interstitial) helper->ShowIntertitialAds(record);
    if (c.pending == Pending::RewardVideo) helper->ShowRewardVideoAds(record);
    // Initialize and the show request log lines of their own; they are dropped here so that the
    // counts below cover only what the event texts cause.
    hole::Log::ClearRecent();

    // The texts go straight into the controller's handler, without the bridge, so completions run
    // inside this loop and no frame is needed.
    for (const std::string& text : c.texts) helper->LogEvent(text);

    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(static_cast<int>(LogCount("ad request failed to load: ")), c.errorLines);
    // The logged line is compared with the row's last text, so a row that expects one error line
    // has to put the failing text at the end.
    if (c.errorLines == 1) {
        EXPECT_TRUE(LogHas("ad request failed to load: " + c.texts.back()));
    } else if (c.errorLines == 0) {
        EXPECT_TRUE(hole::Log::Recent().empty()) << "nothing else is logged either";
    }
    EXPECT_EQ(interstitialInits, c.interstitialInits);
    EXPECT_EQ(rewardInits, c.rewardInits);
}

// The rows show two ways of matching. Error texts are recognized by a part of them, so "load
// videoads_error 3" completes a waiting video request with false. End and close texts must match
// whole, so "fullads_end " and "xfullads_close" do nothing. An error with no request of its own
// kind waiting is neither logged nor answered. The row names become test names, which googletest
// requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, LogEventRouting,
    ::testing::Values(
        RoutingCase{"InterstitialEndThenCloseCompletesOnce",
                    Pending::Interstitial,
                    {"fullads_end", "fullads_close"},
                    {true},
                    0},
        RoutingCase{"InterstitialClose", Pending::Interstitial, {"fullads_close"}, {true}, 0},
        RoutingCase{"VideoEndThenCloseCompletesOnce",
                    Pending::RewardVideo,
                    {"videoads_end", "videoads_close"},
                    {true},
                    0},
        RoutingCase{"VideoErrorWithNothingPending", Pending::None, {"load videoads_error 3"}, {}, 0},
        RoutingCase{
            "VideoErrorWhileVideoPending", Pending::RewardVideo, {"load videoads_error 3"}, {false}, 1},
        RoutingCase{
            "InterstitialErrorWhilePending", Pending::Interstitial, {"fullads_error: no fill"}, {false}, 1},
        RoutingCase{"ErrorAfterCloseFindsNothing",
                    Pending::Interstitial,
                    {"fullads_close", "fullads_error"},
                    {true},
                    0},
        RoutingCase{"VideoTextsLeaveTheInterstitial",
                    Pending::Interstitial,
                    {"videoads_close", "videoads_error"},
                    {},
                    0},
        RoutingCase{"EndIsAnExactText", Pending::Interstitial, {"fullads_end ", "xfullads_close"}, {}, 0},
        RoutingCase{"OtherTextsDoNothing",
                    Pending::Interstitial,
                    {"Cpro_init_fail", "Cpro_loaded", "Cpro_error", "Cpro_Request", "fullads_show",
                     "fullads_click", "bannerads_show", "bannerads_click", "bannerads_close"},
                    {},
                    0},
        RoutingCase{"InitTextsTellTheirListeners",
                    Pending::None,
                    {"fullads_init", "videoads_init", "videoads_init"},
                    {},
                    0,
                    1,
                    2}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

TEST_F(InHouseCrossPromotionHelperTest, ASecondShowRequestReplacesTheFirstCompletion) {
    InHouseCrossPromotionHelper* helper = MakeHelper();
    helper->Initialize();
    int first = 0;
    std::vector<bool> second;
    helper->ShowIntertitialAds([&](bool) { ++first; });
    helper->ShowIntertitialAds([&](bool result) { second.push_back(result); });
    // The first close calls the stored completion and empties its place; the second finds nothing.
    // The replaced completion is dropped without being told, so first stays 0.
    helper->LogEvent("fullads_close");
    helper->LogEvent("fullads_close");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(PluginCalls().back(), "ShowIntertitialAds()");
}

TEST_F(InHouseCrossPromotionHelperTest, ACompletionThatAsksForTheNextAdKeepsThatRequest) {
    InHouseCrossPromotionHelper* helper = MakeHelper();
    helper->Initialize();
    std::vector<bool> results;
    // This works only if the controller takes the completion out of its place before calling it.
    // If it cleared the place afterwards, the request made inside would be wiped. Here
    // "videoads_close" runs the outer completion, which stores the inner one, and "videoads_end"
    // then runs the inner one, giving two times true.
    helper->ShowRewardVideoAds([&](bool first) {
        results.push_back(first);
        helper->ShowRewardVideoAds([&](bool second) { results.push_back(second); });
    });
    helper->LogEvent("videoads_close");
    helper->LogEvent("videoads_end");
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

// --- Providers -----------------------------------------------------------------------------------

TEST_F(InHouseCrossPromotionHelperTest,
       TheJavaProviderIsKeptUnderCrosspromotionAndNamesItselfCrossPromotion) {
    InHouseCrossPromotionHelper* helper = MakeHelper();
    EXPECT_EQ(helper->GetAdsProvider("Crosspromotion"), nullptr) << "built by Initialize";
    helper->Initialize();
    // Lookups go by the key of the provider map, spelled with a small p, and not by the provider's
    // Name(), which has a capital P. The two spellings are not interchangeable.
    InHouseCrossPromotionProvider* provider = helper->GetAdsProvider("Crosspromotion");
    ASSERT_NE(dynamic_cast<InHouseCrossPromotionAndroid*>(provider), nullptr);
    EXPECT_EQ(provider->Name(), "CrossPromotion");
    EXPECT_EQ(helper->GetAdsProvider("CrossPromotion"), nullptr);
    EXPECT_TRUE(helper->IsAdsProviderInitialized("Crosspromotion"));
    EXPECT_FALSE(helper->IsAdsProviderInitialized("CrossPromotion"));
    ASSERT_EQ(helper->interstitialProviders.size(), 1u);
    // The interstitial list and the map hold the same object, so a change made through one is seen
    // through the other.
    EXPECT_EQ(helper->interstitialProviders.front().get(), provider);
}

TEST_F(InHouseCrossPromotionHelperTest, WithoutCrosspromotionInTheListNoProviderIsMadeAndRequestsFailAtOnce) {
    InHouseCrossPromotionHelper* helper = MakeHelper();
    // "CrossPromotion" with a capital P is not the entry the controller looks for, so this list
    // counts as having no provider. Initialize still completes and sets its flag.
    helper->adsProviders = {"CrossPromotion", "Other"};
    helper->Initialize();
    EXPECT_TRUE(helper->initialized);
    EXPECT_TRUE(helper->adsProvidersMap.empty());
    EXPECT_TRUE(helper->interstitialProviders.empty());
    EXPECT_FALSE(helper->IsAdsProviderInitialized("Crosspromotion"));
    EXPECT_TRUE(java->Calls().empty());
    std::vector<bool> results;
    helper->ShowIntertitialAds([&](bool r) { results.push_back(r); });
    helper->ShowRewardBannerAds([&](bool r) { results.push_back(r); });
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    // One warning for each refused request; the completions have already been called with false
    // before the show calls return.
    EXPECT_EQ(LogCount("[CrossPromotion: ] no ads provider", hole::LogChannel::Warning), 2u);
}

TEST_F(InHouseCrossPromotionHelperTest, AShowRequestBeforeInitializeCompletesWithFalseAndCallsNoJava) {
    InHouseCrossPromotionHelper* helper = MakeHelper();
    std::vector<bool> results;
    helper->ShowRewardVideoAds([&](bool r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<bool>{false});
    // The refused completion must not stay stored, or the close text sent next would call it a
    // second time.
    EXPECT_FALSE(helper->OnRewardVideoClosedEvent);
    helper->LogEvent("videoads_close");
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(java->Calls().empty());
}

TEST_F(InHouseCrossPromotionHelperTest, PauseAndResumeReachEveryProvider) {
    // Derives from the real provider so that only the pause notice has to be overridden; the
    // inherited constructor takes the controller.
    struct PauseProbe : InHouseCrossPromotionAndroid {
        using InHouseCrossPromotionAndroid::InHouseCrossPromotionAndroid;
        void OnApplicationPaused(bool isPaused) override { notices.push_back(isPaused); }
        std::vector<bool> notices;
    };
    InHouseCrossPromotionHelper* helper = MakeHelper();
    auto probe = std::make_shared<PauseProbe>(*helper);
    // Placed in the map by hand under a key of its own. Initialize is not called, so the probe is
    // the sole provider and the notices come from the controller's walk over the map.
    helper->adsProvidersMap["Probe"] = probe;
    helper->OnApplicationPause(true);
    helper->OnApplicationPause(false);
    EXPECT_EQ(probe->notices, (std::vector<bool>{true, false}));
}

// --- Activation ------------------------------------------------------------------------------------

TEST_F(InHouseCrossPromotionHelperTest, ActivationSendsTheParameterTextThenStartsTheProvider) {
    InHouseCrossPromotionHelper* helper = MakeHelper();
    // Turns the sixth field of the parameter text into "False". It does not silence the
    // controller's own message lines, which are still expected further down.
    helper->isShowLog = false;
    helper->Initialize();
    EXPECT_EQ(helper->GetAdsId(), AdsId);
    const std::vector<std::string> calls = PluginCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], "SetAdsId(" + AdsId + ")");
    EXPECT_EQ(calls[2], "InitialAds(" + AndroidKey + ")");
    const std::string prefix = "ActiveVorlix(";
    ASSERT_EQ(calls[0].compare(0, prefix.size(), prefix), 0);
    // Cuts the argument out of "ActiveVorlix(...)": the prefix includes the opening bracket, and
    // the extra 1 takes off the closing one.
    const std::string params = calls[0].substr(prefix.size(), calls[0].size() - prefix.size() - 1);

    const std::vector<std::string> fields = Split(params, ';');
    // Twelve fields with a semicolon each and two more semicolons make fourteen separators, so
    // Split returns fifteen parts, the last three of them empty.
    ASSERT_EQ(fields.size(), 15u) << "fourteen fields and the empty rest after the final ';': " << params;
    const std::vector<std::string> expected{AdsId,
                                            "com.tandrel.hole",
                                            "0.1.0",
                                            "Hole",
                                            AndroidKey,
                                            "False",
                                            hole::SystemInfo::deviceModel(),
                                            hole::SystemInfo::deviceName(),
                                            "Desktop",
                                            hole::SystemInfo::operatingSystem(),
                                            hole::SystemInfo::systemLanguage(),
                                            "10.1.2.3",
                                            "",
                                            "",
                                            ""};
    EXPECT_EQ(fields, expected);
    // Both log lines show the text with its key field left empty.
    const std::string shown = Tandrel::CrossPromotion::ActivationParams::WithoutSecretKey(params);
    EXPECT_TRUE(LogHas("[CrossPromotion: ] params 2 " + shown, hole::LogChannel::Message));
    EXPECT_TRUE(LogHas("[CrossPromotion: ] active vorlix  " + shown, hole::LogChannel::Message));
    EXPECT_TRUE(helper->IsAdsProviderInitialized("Crosspromotion"));
}

TEST_F(InHouseCrossPromotionHelperTest, OnIosTheIosKeyIsSent) {
    // Without this line the Android key would be sent, as the activation test above shows. The
    // platform is process-wide; the fixture's destructor sets it back to Desktop.
    hole::Application::SetPlatform(hole::RuntimePlatform::IPhone);
    InHouseCrossPromotionHelper* helper = MakeHelper();
    EXPECT_EQ(helper->GetSecretKey(), IosKey);
    helper->Initialize();
    EXPECT_EQ(PluginCalls().back(), "InitialAds(" + IosKey + ")");
    // The key also has to be the iOS one in the parameter text, where it stands between two
    // semicolons, and not just in the start call.
    EXPECT_NE(java->Calls().front().find(";" + IosKey + ";"), std::string::npos);
}

TEST_F(InHouseCrossPromotionHelperTest, AKeyInTheSceneWinsOverTheBuildSetting) {
    const std::vector<hole::SceneObject*> created = LoadJson(
        R"({"objects": [{"name": "InHouseCrossPromotionHelper", "components": [{"type": "InHouseCrossPromotionHelper", "androidSecretKey": "scene-key", "isShowLog": false}]}]})");
    auto* helper = created.front()->GetComponent<InHouseCrossPromotionHelper>();
    ASSERT_NE(helper, nullptr);
    // The choice is made field by field: the scene names only the Android key, so the iOS key
    // still comes from the build settings.
    EXPECT_EQ(helper->androidSecretKey, "scene-key");
    EXPECT_EQ(helper->iosSecretKey, IosKey);
    EXPECT_FALSE(helper->isShowLog);
}

TEST_F(InHouseCrossPromotionHelperTest, WithoutAnAdvertisingIdNothingIsActivatedOrLogged) {
    // Overwrites the identifier that the fixture's constructor stored, and has to happen before
    // Initialize, which reads it.
    hole::Settings::SetString("hole.advertising_id", "");
    InHouseCrossPromotionHelper* helper = MakeHelper();
    hole::Log::ClearRecent();
    helper->Initialize();
    EXPECT_TRUE(java->Calls().empty());
    EXPECT_TRUE(hole::Log::Recent().empty());
    EXPECT_FALSE(helper->IsAdsProviderInitialized("Crosspromotion")) << "the start routine did not run";
    // The provider is built before the identifier is looked at, so it exists here and can be
    // dereferenced; the handlers are subscribed only once activation goes ahead.
    EXPECT_EQ(helper->GetAdsProvider("Crosspromotion")->OnInterstitialClosed.Count(), 0u);
}

TEST_F(InHouseCrossPromotionHelperTest, WithoutAnIpv4AddressActivationStopsAndTheFailureIsLogged) {
    SetAddresses({{hole::HostAddress::Family::IPv6, "fe80::1"}});
    InHouseCrossPromotionHelper* helper = MakeHelper();
    hole::Log::ClearRecent();
    helper->Initialize();
    EXPECT_TRUE(LogHas("No network adapters with an IPv4 address in the system!"));
    // The address is needed for the parameter text, so its failure comes before the first message
    // line, the first Java call, the subscription of handlers and the start routine. The checks
    // that follow confirm each of these.
    EXPECT_FALSE(LogHas("[CrossPromotion: ]", hole::LogChannel::Message));
    EXPECT_TRUE(java->Calls().empty());
    InHouseCrossPromotionProvider* provider = helper->GetAdsProvider("Crosspromotion");
    EXPECT_EQ(provider->OnInterstitialClosed.Count(), 0u) << "no handler subscribed";
    EXPECT_FALSE(provider->IsInterstitialReady()) << "no routine started";
}

TEST_F(InHouseCrossPromotionHelperTest, ASecondInitializeActivatesAgainWithoutANewProvider) {
    InHouseCrossPromotionHelper* helper = MakeHelper();
    helper->Initialize();
    InHouseCrossPromotionProvider* provider = helper->GetAdsProvider("Crosspromotion");
    helper->Initialize();
    EXPECT_EQ(helper->GetAdsProvider("Crosspromotion"), provider);
    // Each activation subscribes the controller's handlers again without removing the earlier
    // ones, so the same provider now carries two.
    EXPECT_EQ(provider->OnInterstitialClosed.Count(), 2u);
    // Two activations of three calls each: ActiveVorlix, SetAdsId and InitialAds.
    EXPECT_EQ(PluginCalls().size(), 6u);
    int completions = 0;
    helper->ShowIntertitialAds([&](bool) { ++completions; });
    // Both subscribed handlers run. The first takes the completion out and calls it, which is what
    // keeps a repeated Initialize from answering one request twice.
    provider->OnInterstitialClosed.Invoke();
    EXPECT_EQ(completions, 1) << "the second handler finds nothing pending";
}

TEST_F(InHouseCrossPromotionHelperTest, AFailingActivationCallReachesTheAnswersCallerAndIsLogged) {
    java->SetFailing("ActiveVorlix", true);
    InHouseCrossPromotionHelper* helper = MakeHelper();
    // The Java failure does not come out of Initialize; it is caught and logged further in. The
    // start routine comes after the failed call and is not reached.
    helper->Initialize();
    EXPECT_TRUE(LogHas("java: ActiveVorlix threw"));
    EXPECT_FALSE(helper->IsAdsProviderInitialized("Crosspromotion")) << "activation stopped before the start";
}

// --- Scene life ----------------------------------------------------------------------------------

class CrossPromotionSceneTest : public CrossPromotionFixture {
protected:
    CrossPromotionSceneTest() {
        const std::string first =
            R"({"objects": [{"name": "InHouseCrossPromotionHelper", "components": [{"type": "GlobalData"}, {"type": "InHouseCrossPromotionHelper"}]},
                            {"name": "Loading"}]})";
        // Index 0 is the scene that brings a controller and index 1 is one without, so tests can
        // leave the controller's scene and come back to it.
        engine->scenes().SetBuildScenes(
            {{"first", hole::SceneFile::FromText("first", first)},
             {"game", hole::SceneFile::FromText("game", R"({"objects": [{"name": "Game"}]})")}});
    }
    // A failed ASSERT_TRUE returns from Load only, not from the calling test, which goes on with
    // its next line.
    void Load(int index) {
        std::string error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(index, error)) << error;
        engine->Step();
    }
};

TEST_F(CrossPromotionSceneTest, OneControllerSurvivesEveryReloadAndKeepsItsPendingCompletion) {
    Load(0);
    InHouseCrossPromotionHelper* helper = InHouseCrossPromotionHelper::Instance();
    ASSERT_NE(helper, nullptr);
    // The controller's object has moved to the persistent scene, which loading another scene
    // leaves alone. That is why the pointer and the waiting completion can be used after the loads
    // below.
    EXPECT_EQ(&helper->gameObject().scene(), &engine->persistentScene());
    helper->Initialize();
    std::vector<bool> results;
    helper->ShowIntertitialAds([&](bool r) { results.push_back(r); });

    Load(1);
    Load(0);  // the first scene again brings a copy of the controller's object
    Load(1);
    EXPECT_EQ(engine->FindObjectsOfType<InHouseCrossPromotionHelper>().size(), 1u);
    EXPECT_EQ(InHouseCrossPromotionHelper::Instance(), helper);
    // The bridge finds receivers by object name, and the removed copy had the same name as the
    // survivor. The callback arriving here shows that the copy's removal did not take the first
    // controller's registration with it.
    EXPECT_TRUE(java->RaiseCallback("InHouseCrossPromotionHelper", "LogEvent", "fullads_close"));
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(CrossPromotionSceneTest, ASecondControllerRemovesItselfAndLeavesTheReceiverToTheFirst) {
    Load(0);
    InHouseCrossPromotionHelper* helper = InHouseCrossPromotionHelper::Instance();
    helper->Initialize();
    std::vector<bool> results;
    helper->ShowRewardVideoAds([&](bool r) { results.push_back(r); });
    // The object has a name of its own so that a receiver wrongly registered by the second
    // controller could be told from that of the first.
    InHouseCrossPromotionHelper* second = MakeHelper("SecondPromotion");
    EXPECT_TRUE(LogHas("another InHouseCrossPromotionHelper is already running", hole::LogChannel::Warning));
    // The second controller is marked destroyed as soon as it is added, while the pointer can
    // still be read. The frame stepped next lets the engine drop it, so second is not used after
    // that.
    EXPECT_TRUE(second->IsDestroyed());
    engine->Step();
    EXPECT_EQ(engine->FindObjectsOfType<InHouseCrossPromotionHelper>().size(), 1u);
    EXPECT_FALSE(java->RaiseCallback("SecondPromotion", "LogEvent", "videoads_close"));
    EXPECT_TRUE(java->RaiseCallback("InHouseCrossPromotionHelper", "LogEvent", "videoads_close"));
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(CrossPromotionSceneTest, TheShippedStartupSceneHoldsTheControllerWithItsKeysFromTheBuild) {
    std::string error;
    // Replaces the two scenes set by the constructor, so index 0 now means the shipped start-up
    // scene.
    engine->scenes().SetBuildScenes({{"startup", std::make_shared<hole::SceneFile>("scenes/startup.json")}});
    ASSERT_TRUE(engine->scenes().LoadSceneNow(0, error)) << error;
    InHouseCrossPromotionHelper* helper = engine->FindObjectOfType<InHouseCrossPromotionHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->gameObject().name(), "InHouseCrossPromotionHelper");
    EXPECT_NE(helper->GetComponent<Tandrel::Utils::GlobalData>(), nullptr);
    // A key written in a scene wins over the build setting, so finding the fixture's test keys
    // here proves that the shipped scene does not bring others of its own.
    EXPECT_EQ(helper->androidSecretKey, AndroidKey);
    EXPECT_EQ(helper->iosSecretKey, IosKey);
    EXPECT_EQ(helper->adsProviders, std::vector<std::string>{"Crosspromotion"});
    // The receiver is registered by loading the scene, before Initialize is called, and under the
    // object's name. Renaming that object in the scene would leave the plugin's messages without a
    // receiver.
    EXPECT_TRUE(java->RaiseCallback("InHouseCrossPromotionHelper", "LogEvent", "Cpro_loaded"));
}

}  // namespace
