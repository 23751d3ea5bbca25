// The game in a window as an Android build runs it, with the embedded ad client: the pilot plays on
// after each interstitial, and every win past the first shows one. Skips without a display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/HoleProcess.h"
#include "platform/services/EventStore.h"

namespace fs = std::filesystem;

namespace {

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(InterstitialRun, ThePilotPlaysOnAfterEachInterstitialAndEveryAskedForOneShows) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    const fs::path data = hole::test::MakeTempDir("hole-ads");
    // Three short levels: the second and third wins ask for an interstitial (the first never does),
    // and the third level starts while the second's interstitial is still up.
    const auto result = hole::test::RunHole(
        "--scene game --window --platform android --autoplay --template 3 "
        "--levels 3 --frames 20000 --data-dir " +
        data.string());
    std::string log;
    {
        std::ifstream in(data / "hole.log");
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
    }
    std::size_t impressions = 0;
    {
        hole::EventStore store;
        if (store.Open(data / "events.db"))
            impressions = store.Count(hole::EventQuery{"ad_mediation", "impression", "Level_Complete"});
    }
    fs::remove_all(data);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(CountOf(result.output, ": won after"), 3) << result.output;
    EXPECT_EQ(impressions, 2u) << log;
    EXPECT_EQ(CountOf(log, "not shown"), 0) << log;
}

}  // namespace
