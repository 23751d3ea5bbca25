#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include "app/HoleProcess.h"

namespace fs = std::filesystem;

namespace {

// The whole road: the loading screen, the game scene, three levels and the reloads between them.
TEST(AutoplayRun, ThreeLevelsFromTheLoadingScreenPrintOneLineEach) {
    std::string pattern = (fs::temp_directory_path() / "hole-autoplay-XXXXXX").string();
    const fs::path data(mkdtemp(pattern.data()));
    const auto result = hole::test::RunHole("--headless --autoplay --levels 3 --data-dir " + data.string());
    fs::remove_all(data);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const std::regex line(R"(^level (\d+) \(template (\d+)\): (won|failed) after (\d+\.\d) s$)");
    std::istringstream lines(result.output);
    std::vector<std::string> texts;
    for (std::string text; std::getline(lines, text);) {
        if (text.rfind("level ", 0) == 0) texts.push_back(text);
    }
    ASSERT_EQ(texts.size(), 3u) << result.output;
    // The first three templates are won by the pilot: the shown number and the template advance.
    for (int i = 0; i < 3; ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(texts[static_cast<std::size_t>(i)], match, line))
            << texts[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::stoi(match[1]), i + 1);
        EXPECT_EQ(std::stoi(match[2]), i);
        EXPECT_EQ(match[3], "won");
        EXPECT_GT(std::stod(match[4]), 5.0);
    }
}

}  // namespace
