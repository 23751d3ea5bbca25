/*
 * Checks how remote config values are converted, fetched, activated, cached, throttled and kept
 * between runs. A JSON file in the temporary folder plays the server, and a service clock that the
 * tests move by hand decides expiry, latency and throttling, so hours pass without waiting. Values
 * go through two steps: a fetch stores what the server answered, and only ActivateFetched makes it
 * visible to GetValue, on top of the defaults. The fetch itself finishes asynchronously, so tests
 * wait for its task before they look at the client.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/Log.h"
#include "platform/services/LocalRemoteConfigClient.h"
#include "ServiceTestSupport.h"

namespace hole {
namespace {

using namespace std::chrono_literals;
using testsupport::WriteFile;

using Hours = std::chrono::duration<double, std::ratio<3600>>;

TEST(RemoteConfigValue, ReadsTextAsEachType) {
    struct Case {
        const char* text;
        std::int64_t asLong;
        double asDouble;
        bool asBool;
    };
    // The whole text has to be a number, apart from spaces around it: " 7 " gives 7 but "3abc"
    // gives 0. The long reading of "2.5" drops the fraction, and "1e400", too large for a double,
    // gives 0 and not infinity. As a flag "1" is true while "5" is false.
    const Case cases[] = {
        {"5", 5, 5.0, false},     {"2.5", 2, 2.5, false}, {"-3", -3, -3.0, false}, {" 7 ", 7, 7.0, false},
        {"true", 0, 0.0, true},   {"1", 1, 1.0, true},    {"3abc", 0, 0.0, false}, {"", 0, 0.0, false},
        {"1e400", 0, 0.0, false}, {"YES", 0, 0.0, true},
    };
    for (const Case& c : cases) {
        const ConfigValue value(c.text, ValueSource::RemoteValue);
        EXPECT_EQ(value.LongValue(), c.asLong) << c.text;
        EXPECT_EQ(value.DoubleValue(), c.asDouble) << c.text;
        EXPECT_EQ(value.BooleanValue(), c.asBool) << c.text;
        // The text itself is never trimmed or normalized, so " 7 " keeps its spaces.
        EXPECT_EQ(value.StringValue(), c.text);
    }
}

TEST(RemoteConfigValue, DefaultsKeepTheirValueAsText) {
    EXPECT_EQ(ConfigDefault(1).Text(), "1");
    // Doubles take their short form: 2.0 becomes "2" without a decimal point, and 0.1 does not
    // show its binary rounding error.
    EXPECT_EQ(ConfigDefault(2.0).Text(), "2");
    EXPECT_EQ(ConfigDefault(0.1).Text(), "0.1");
    EXPECT_EQ(ConfigDefault(true).Text(), "true");
    EXPECT_EQ(ConfigDefault("default value").Text(), "default value");
    // 2 to the power 40 does not fit in 32 bits, so this fails if the integer is narrowed on its
    // way to text.
    EXPECT_EQ(ConfigDefault(std::int64_t{1} << 40).Text(), "1099511627776");
}

// Gives each test a clock and a server file path, and the options that join them to a client. The
// test and the client share one clock object, so Set and Advance take effect in a client that
// already exists.
class RemoteConfigTest : public testsupport::ServicesTest {
protected:
    RemoteConfigOptions Options() {
        RemoteConfigOptions options;
        options.serverFile = Server();
        options.clock = clock_;
        // Wall-clock times run with the service clock, from a fixed day.
        options.wallClock = [clock = clock_] { return kEpoch + clock->Now(); };
        return options;
    }
    // Doubles of this size still hold whole seconds exactly, so the tests can compare timestamps
    // such as kEpoch + 12.0 with EXPECT_EQ.
    static constexpr double kEpoch = 1'800'000'000.0;
    std::filesystem::path Server() const { return folder_.path() / "remote_config_server.json"; }
    // Fetches and waits; the fetch's task.
    static Task<> Fetch(RemoteConfigClient& client, std::chrono::duration<double> expiry) {
        // Waiting here lets callers read Info, ServerReads and the fetched values straight away.
        // Whether the fetch succeeded is left to the caller, since several tests expect a fault or
        // a throttled result.
        Task<> task = client.FetchAsync(expiry);
        EXPECT_TRUE(task.Wait());
        return task;
    }
    std::shared_ptr<ServiceClock> clock_ = std::make_shared<ServiceClock>();
};

TEST_F(RemoteConfigTest, DefaultsAndStaticValuesBeforeAnyFetch) {
    LocalRemoteConfigClient client(Options());
    client.SetDefaults({{"qel_test_value", "default value"},
                        {"default_max_games_between_interstitial_ads", 1},
                        {"delay_in_seconds_between_interstitial_ads", 2.0}});
    EXPECT_EQ(client.GetValue("qel_test_value").StringValue(), "default value");
    EXPECT_EQ(client.GetValue("qel_test_value").Source(), ValueSource::DefaultValue);
    EXPECT_EQ(client.GetValue("default_max_games_between_interstitial_ads").LongValue(), 1);
    EXPECT_EQ(client.GetValue("delay_in_seconds_between_interstitial_ads").DoubleValue(), 2.0);
    // A key with neither a remote nor a default value is no error: it reads as zero, empty text
    // and false, and only its source tells it from a real value.
    const ConfigValue none = client.GetValue("unknown");
    EXPECT_EQ(none.Source(), ValueSource::StaticValue);
    EXPECT_EQ(none.LongValue(), 0);
    EXPECT_EQ(none.StringValue(), "");
    EXPECT_FALSE(none.BooleanValue());
    // SetDefaults replaces the whole set.
    client.SetDefaults({{"other", 3}});
    EXPECT_EQ(client.GetValue("qel_test_value").Source(), ValueSource::StaticValue);
}

// Adds nothing to the fixture; it gives the tests that involve fetching a suite name of their own.
class RemoteConfigThreads : public RemoteConfigTest {};

TEST_F(RemoteConfigThreads, FetchedValuesShowOnlyAfterActivation) {
    WriteFile(Server(), R"({"qel_test_value": "remote", "count": 4, "ratio": 0.5, "flag": true})");
    LocalRemoteConfigClient client(Options());
    client.SetDefaults({{"qel_test_value", "default value"}, {"only_default", 9}});
    clock_->Set(12.0);
    // With an expiry of zero hours no earlier fetch counts as fresh, so the server file is read.
    Task<> task = Fetch(client, Hours(0));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(client.Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(client.Info().FetchTime, kEpoch + 12.0);  // a real timestamp, not run seconds
    // The fetch has succeeded, yet the default still shows, because fetched values wait apart
    // until they are activated.
    EXPECT_EQ(client.GetValue("qel_test_value").StringValue(), "default value");

    EXPECT_TRUE(client.ActivateFetched());
    EXPECT_FALSE(client.ActivateFetched());  // nothing new the second time
    EXPECT_EQ(client.GetValue("qel_test_value").StringValue(), "remote");
    EXPECT_EQ(client.GetValue("qel_test_value").Source(), ValueSource::RemoteValue);
    EXPECT_EQ(client.GetValue("count").LongValue(), 4);
    EXPECT_EQ(client.GetValue("ratio").DoubleValue(), 0.5);
    EXPECT_TRUE(client.GetValue("flag").BooleanValue());
    // Activation does not drop the defaults: a key the server did not send still falls back to
    // them.
    EXPECT_EQ(client.GetValue("only_default").Source(), ValueSource::DefaultValue);
    // Keys joins remote and default keys in sorted order, and qel_test_value appears once although
    // both sets have it.
    const std::vector<std::string> keys = {"count", "flag", "only_default", "qel_test_value", "ratio"};
    EXPECT_EQ(client.Keys(), keys);
}

TEST_F(RemoteConfigThreads, FetchWithinTheExpiryUsesTheCacheUnlessDeveloperMode) {
    WriteFile(Server(), R"({"v": "first"})");
    LocalRemoteConfigClient client(Options());
    // This server read happens at clock time 0, so with a 12 hour expiry its answer stays fresh
    // until hour 12.
    Fetch(client, Hours(12));
    ASSERT_EQ(client.ServerReads(), 1);
    client.ActivateFetched();

    WriteFile(Server(), R"({"v": "second"})");
    // Hour 11 is still inside the expiry. The fetch below succeeds from the cache, so the changed
    // server file goes unseen and the fetch time does not move.
    clock_->Set(11.0 * 3600.0);
    Fetch(client, Hours(12));
    EXPECT_EQ(client.ServerReads(), 1) << "a fetch within the expiry must not read the server";
    EXPECT_EQ(client.Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(client.Info().FetchTime, kEpoch);  // still the time of the server fetch
    client.ActivateFetched();
    EXPECT_EQ(client.GetValue("v").StringValue(), "first");

    client.SetSettings(ConfigSettings{true});
    EXPECT_TRUE(client.Settings().IsDeveloperMode);
    // The clock still stands at hour 11. Only the developer mode setting makes this fetch read the
    // server.
    Fetch(client, Hours(12));
    EXPECT_EQ(client.ServerReads(), 2) << "developer mode ignores the expiry";
    client.ActivateFetched();
    EXPECT_EQ(client.GetValue("v").StringValue(), "second");

    client.SetSettings(ConfigSettings{false});
    // The last server read was the developer mode one at hour 11, so the 12 hours count from
    // there. This is one second past their end.
    clock_->Set(11.0 * 3600.0 + 12.0 * 3600.0 + 1.0);
    Fetch(client, Hours(12));
    EXPECT_EQ(client.ServerReads(), 3) << "an expired cache reads the server";
}

TEST_F(RemoteConfigThreads, MoreThanFiveServerFetchesInAMinuteAreThrottled) {
    WriteFile(Server(), R"({"v": 1})");
    LocalRemoteConfigClient client(Options());
    // Five server reads at 100, 101, 102, 103 and 104 seconds fill the one minute window without
    // being throttled.
    for (int i = 0; i < 5; ++i) {
        clock_->Set(100.0 + i);
        Fetch(client, Hours(0));
        ASSERT_EQ(client.Info().LastFetchStatus, FetchStatus::Success) << i;
    }
    clock_->Set(110.0);
    Task<> throttled = Fetch(client, Hours(0));
    EXPECT_TRUE(throttled.IsCompletedSuccessfully()) << "throttling is a result, not an error";
    ConfigInfo info = client.Info();
    EXPECT_EQ(info.LastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(info.LastFetchFailureReason, FetchFailureReason::Throttled);
    // The read made at 100 is a minute old at 100 + 60 = 160, and from then on there is room for
    // another.
    EXPECT_EQ(info.ThrottledEndTime, kEpoch + 160.0);  // the oldest fetch of the window leaves it then
    EXPECT_EQ(client.ServerReads(), 5);

    // One second before the window opens the fetch is still refused; at exactly 160 it goes
    // through. The count rises from 5 to 6, so the two throttled fetches never read the server.
    clock_->Set(159.0);
    Fetch(client, Hours(0));
    EXPECT_EQ(client.Info().LastFetchFailureReason, FetchFailureReason::Throttled);
    clock_->Set(160.0);
    Fetch(client, Hours(0));
    EXPECT_EQ(client.Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(client.ServerReads(), 6);
}

// Tells two failures apart. When there is no server file the task itself faults; when the file
// exists but its content is unusable the task completes and only Info reports the failure. The
// defaults stay in force either way.
TEST_F(RemoteConfigThreads, MissingServerFaultsBrokenServerFailsWithError) {
    LocalRemoteConfigClient client(Options());
    client.SetDefaults({{"k", "default"}});
    Task<> missing = Fetch(client, Hours(0));
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_EQ(client.Info().LastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(client.Info().LastFetchFailureReason, FetchFailureReason::Error);

    // A value nested far too deep to be written back as text is no answer either.
    const std::string deep = "{\"k\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // In order: an object cut short, valid JSON that is not an object, an empty file, bytes that
    // are not UTF-8 text, and the deeply nested value.
    for (const std::string& broken :
         {std::string("{\"k\": "), std::string("[1, 2]"), std::string(), std::string("\xff\xfe"), deep}) {
        // Keeps a failure message readable, as the nested case is over 200,000 characters long.
        const std::string shown = broken.substr(0, 12);
        WriteFile(Server(), broken);
        Task<> task = Fetch(client, Hours(0));
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << shown;
        EXPECT_EQ(client.Info().LastFetchStatus, FetchStatus::Failure) << shown;
        EXPECT_EQ(client.Info().LastFetchFailureReason, FetchFailureReason::Error) << shown;
        // A failed fetch leaves nothing behind to activate, so the default for "k" must still
        // answer.
        EXPECT_FALSE(client.ActivateFetched()) << shown;
        EXPECT_EQ(client.GetValue("k").StringValue(), "default") << shown;
        clock_->Advance(61.0);  // keep out of the throttle window
    }
}

TEST_F(RemoteConfigThreads, AFetchWaitsOutItsLatencyOnTheServiceClockThenContinuesOnAWorker) {
    WriteFile(Server(), R"({"v": 1})");
    RemoteConfigOptions options = Options();
    options.latency = 200ms;
    LocalRemoteConfigClient client(options);
    const std::thread::id caller = std::this_thread::get_id();
    // Starts as true so that the check below fails if the continuation never ran, and not only if
    // it ran on this thread.
    std::atomic<bool> onCaller{true};
    Task<> fetch = client.FetchAsync(Hours(0));
    Task<> next = fetch.ContinueWith([&](const Task<>&) { onCaller = std::this_thread::get_id() == caller; });
    // However long real time runs, the fetch waits for the service clock.
    clock_->Advance(0.199);
    client.Pump();
    // This wait is in real time and is expected to run out. The service clock has moved 0.199 of
    // the 0.2 seconds, so the fetch is still pending and nothing has been read.
    EXPECT_FALSE(next.Wait(50ms));
    EXPECT_EQ(client.Info().LastFetchStatus, FetchStatus::Pending);
    EXPECT_EQ(client.ServerReads(), 0);
    // Brings the total to 0.201 seconds, just past the latency. The Pump that follows lets the
    // client notice it.
    clock_->Advance(0.002);
    client.Pump();
    ASSERT_TRUE(next.Wait());
    EXPECT_FALSE(onCaller);
    EXPECT_EQ(client.Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(client.ServerReads(), 1);
}

TEST_F(RemoteConfigThreads, AFetchStillWaitingWhenTheClientGoesAwayIsCanceled) {
    WriteFile(Server(), R"({"v": 1})");
    RemoteConfigOptions options = Options();
    options.latency = 10s;
    // Declared outside the block so that the task outlives the client and can still be asked how
    // it ended.
    Task<> fetch;
    {
        LocalRemoteConfigClient client(options);
        fetch = client.FetchAsync(Hours(0));
    }
    // Nobody moves the clock, so the 10 second latency can never run out. Only the client's
    // destruction can finish this task.
    ASSERT_TRUE(fetch.Wait(5s));
    EXPECT_TRUE(fetch.IsCanceled());
}

TEST_F(RemoteConfigThreads, AfterShutdownWaitingAndLaterFetchesAreCanceled) {
    WriteFile(Server(), R"({"v": 1})");
    RemoteConfigOptions options = Options();
    options.latency = 10s;
    LocalRemoteConfigClient client(options);
    Task<> waiting = client.FetchAsync(Hours(0));
    // Shutdown finishes the waiting fetch as canceled, and Info then shows a failure and not a
    // fetch that is pending forever.
    client.Shutdown();
    ASSERT_TRUE(waiting.Wait(1s));
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_EQ(client.Info().LastFetchStatus, FetchStatus::Failure);
    Task<> later = client.FetchAsync(Hours(0));
    // No wait is needed: a fetch started after Shutdown comes back already canceled.
    EXPECT_TRUE(later.IsCanceled());
    // Moves well past the 10 second latency to show that the canceled fetch does not wake up later
    // and read the server.
    clock_->Advance(20.0);
    client.Pump();
    ServiceWorkers::WaitIdle();
    EXPECT_EQ(client.ServerReads(), 0);
}

TEST_F(RemoteConfigThreads, TheShippedServerFileAnswersUnlessTheDataFolderHasOneOrTheGameIsOffline) {
    const std::filesystem::path shipped = folder_.path() / "shipped.json";
    WriteFile(shipped, R"({"v": "shipped"})");
    struct Case {
        const char* name;
        bool dataFolderFile;
        bool offline;
        const char* expected;  // nullptr: the fetch faults
    };
    // The last case has both files in place and still fails, so being offline outranks the data
    // folder's file, which in turn outranks the shipped one.
    for (const Case c :
         {Case{"fresh install", false, false, "shipped"}, Case{"designer's file", true, false, "mine"},
          Case{"offline", true, true, nullptr}}) {
        SCOPED_TRACE(c.name);
        // The folder is shared by all cases, so the file written by the one before has to go.
        // Removing a file that is not there is no error.
        std::filesystem::remove(Server());
        if (c.dataFolderFile) WriteFile(Server(), R"({"v": "mine"})");
        RemoteConfigOptions options = Options();
        options.defaultServerFile = shipped;
        options.offline = c.offline;
        LocalRemoteConfigClient client(options);
        Task<> fetch = Fetch(client, Hours(0));
        if (!c.expected) {
            EXPECT_TRUE(fetch.IsFaulted());
            EXPECT_NE(fetch.Error().find("offline"), std::string::npos) << fetch.Error();
            // The attempt is counted as a server read although it failed.
            EXPECT_EQ(client.ServerReads(), 1);
            continue;
        }
        ASSERT_TRUE(fetch.IsCompletedSuccessfully());
        ASSERT_TRUE(client.ActivateFetched());
        EXPECT_EQ(client.GetValue("v").StringValue(), c.expected);
    }
}

TEST_F(RemoteConfigThreads, ActivatedValuesAreKeptForTheNextRun) {
    const std::filesystem::path kept = folder_.path() / "remote_config_active.json";
    WriteFile(Server(), R"({"v": "fetched", "n": 3})");
    RemoteConfigOptions options = Options();
    options.activeFile = kept;
    {
        // The block ends the first client before the second is made, so the values can reach the
        // next run only through the kept file.
        LocalRemoteConfigClient client(options);
        Fetch(client, Hours(0));
        EXPECT_FALSE(std::filesystem::exists(kept)) << "fetched but not activated: nothing to keep";
        ASSERT_TRUE(client.ActivateFetched());
    }
    // The next run starts offline: the values last activated are still the active ones.
    options.offline = true;
    LocalRemoteConfigClient next(options);
    // This default must lose to the kept value, which counts as remote from the start, before any
    // fetch in this run.
    next.SetDefaults({{"v", "default"}});
    EXPECT_EQ(next.GetValue("v").StringValue(), "fetched");
    EXPECT_EQ(next.GetValue("v").Source(), ValueSource::RemoteValue);
    EXPECT_EQ(next.GetValue("n").LongValue(), 3);
    // The failed fetch must not disturb the values that are already active.
    EXPECT_TRUE(Fetch(next, Hours(0)).IsFaulted());
    EXPECT_EQ(next.GetValue("v").StringValue(), "fetched");

    // A broken file is reported and the run starts from the defaults.
    WriteFile(kept, "{\"v\": ");
    Log::SetEchoToStderr(false);
    // Empties the log so that the warning found below can only come from loading the broken file.
    Log::ClearRecent();
    LocalRemoteConfigClient broken(options);
    broken.SetDefaults({{"v", "default"}});
    EXPECT_EQ(broken.GetValue("v").StringValue(), "default");
    EXPECT_TRUE(Log::RecentContains("remote_config_active.json is not a JSON object", LogChannel::Warning));
    Log::SetEchoToStderr(true);
}

TEST_F(RemoteConfigThreads, ServicesReadTheServerFileInTheDataFolder) {
    WriteFile(Server(), R"({"qel_test_value": "from server"})");
    // This client is made by Services and not from Options(), so the test checks that it looks for
    // the same file name in the data folder.
    RemoteConfigClient& client = Services::RemoteConfig();
    Task<> fetch = client.FetchAsync(Hours(0));
    ASSERT_TRUE(fetch.Wait());
    ASSERT_TRUE(client.ActivateFetched());
    EXPECT_EQ(client.GetValue("qel_test_value").StringValue(), "from server");
}

}  // namespace
}  // namespace hole
