#include <gtest/gtest.h>

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/HoleProcess.h"
#include "platform/services/EventStore.h"

namespace fs = std::filesystem;

namespace {

struct RunRecord {
    int exitCode = -1;
    std::string events;  // every row but its id and timestamp, one a line
    std::string log;     // hole.log with its timestamps blanked
};

std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces every "YYYY-MM-DDTHH:MM:SSZ" by "<time>".
std::string BlankTimestamps(const std::string& text) {
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
    const auto fits = [&](std::size_t at) {
        for (std::size_t k = 0; k < shape.size(); ++k) {
            const char c = text[at + k];
            if (shape[k] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[k]) return false;
        }
        return true;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (i + shape.size() <= text.size() && fits(i)) {
            out += "<time>";
            i += shape.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A headless run is the same whatever the machine is doing: the same frames, the same event rows in
// the same order, the same log apart from timestamps. Runs go 8 at a time so that the machine is busy.
TEST(HeadlessRunThreads, TwentyRunsFromTheStartUpSceneRecordTheSameEventsAndLog) {
    const fs::path root = hole::test::MakeTempDir("hole-determinism");
    constexpr int kRuns = 20;
    constexpr int kParallel = 8;
    std::vector<RunRecord> runs(kRuns);
    for (int first = 0; first < kRuns; first += kParallel) {
        std::vector<std::future<void>> running;
        for (int i = first; i < std::min(kRuns, first + kParallel); ++i) {
            running.push_back(std::async(std::launch::async, [&, i] {
                const fs::path data = root / ("run" + std::to_string(i));
                const auto result =
                    hole::test::RunHole("--headless --frames 300 --data-dir " + data.string());
                RunRecord& run = runs[static_cast<std::size_t>(i)];
                run.exitCode = result.exitCode;
                run.log = BlankTimestamps(Slurp(data / "hole.log"));
                hole::EventStore store;
                if (!store.Open(data / "events.db")) return;
                for (const hole::StoredEvent& row : store.Events())
                    run.events +=
                        row.client + " " + row.kind + " " + row.name + " " + row.parameters.dump() + "\n";
            }));
        }
        for (auto& run : running) run.get();
    }
    fs::remove_all(root);

    ASSERT_EQ(runs[0].exitCode, 0);
    // The run reached the game scene (its level start is recorded there) and the services reported.
    EXPECT_NE(runs[0].events.find("qel_open_session"), std::string::npos) << runs[0].events;
    EXPECT_NE(runs[0].events.find("Start:lvl_0"), std::string::npos) << runs[0].events;
    EXPECT_NE(runs[0].log.find("Get Remote Config ==>"), std::string::npos) << runs[0].log;
    std::set<std::string> orders, logs;
    for (const RunRecord& run : runs) {
        EXPECT_EQ(run.exitCode, 0);
        orders.insert(run.events);
        logs.insert(run.log);
    }
    EXPECT_EQ(orders.size(), 1u) << "first run:\n" << runs[0].events << "\nanother:\n" << *orders.rbegin();
    EXPECT_EQ(logs.size(), 1u) << "first run:\n" << runs[0].log << "\nanother:\n" << *logs.rbegin();
}

}  // namespace
