#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/HoleProcess.h"

namespace fs = std::filesystem;

namespace {

// One line of the level reporter: "level N (template K): won|failed after S.s s".
struct LevelLine {
    int shown = 0;
    int index = 0;
    std::string outcome;
    double seconds = 0.0;
};

bool ParseLevelLine(const std::string& text, LevelLine& line) {
    char outcome[16] = {};
    char seconds[32] = {};
    int consumed = 0;
    if (std::sscanf(text.c_str(), "level %d (template %d): %15s after %31s s%n", &line.shown, &line.index,
                    outcome, seconds, &consumed) != 4 ||
        consumed != static_cast<int>(text.size()))
        return false;
    // Seconds with exactly one decimal.
    const std::string s(seconds);
    const std::size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 2 != s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i != dot && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    line.outcome = outcome;
    line.seconds = std::stod(s);
    return true;
}

// The whole road: the loading screen, the game scene, three levels and the reloads between them.
TEST(AutoplayRun, ThreeLevelsFromTheLoadingScreenPrintOneLineEach) {
    const fs::path data = hole::test::MakeTempDir("hole-autoplay");
    const auto result = hole::test::RunHole("--headless --autoplay --levels 3 --data-dir " + data.string());
    fs::remove_all(data);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    std::istringstream lines(result.output);
    std::vector<std::string> texts;
    for (std::string text; std::getline(lines, text);) {
        if (text.rfind("level ", 0) == 0) texts.push_back(text);
    }
    ASSERT_EQ(texts.size(), 3u) << result.output;
    // The first three templates are won by the pilot: the shown number and the template advance.
    for (int i = 0; i < 3; ++i) {
        LevelLine line;
        ASSERT_TRUE(ParseLevelLine(texts[static_cast<std::size_t>(i)], line))
            << texts[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.shown, i + 1);
        EXPECT_EQ(line.index, i);
        EXPECT_EQ(line.outcome, "won");
        EXPECT_GT(line.seconds, 5.0);
    }
}

}  // namespace
