/*
 * Runs the game headless with something in the way of its log file, and checks that it still exits
 * with 0 and reports the trouble a single time. The obstacle is put in a fresh data folder before
 * the child process starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/HoleProcess.h"

namespace fs = std::filesystem;

namespace {

std::size_t Occurrences(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// A log file that cannot be written is said once on stderr; the game runs on.
TEST(LogFileFaults, ALogFileThatCannotBeWrittenIsSaidOnceOnStderr) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& log)> arrange;
        const char* needs;  // a file the case needs, or nullptr
    };
    // The folder makes opening the file fail, while /dev/full opens and then refuses the data, so
    // both points of failure are covered.
    const Case cases[] = {
        {"a folder in its place", [](const fs::path& log) { fs::create_directories(log); }, nullptr},
        {"a full disk", [](const fs::path& log) { fs::create_symlink("/dev/full", log); }, "/dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where /dev/full is absent the link would dangle, so only that case is passed over.
        if (c.needs && !fs::exists(c.needs)) continue;
        const fs::path data = hole::test::MakeTempDir("hole-log");
        c.arrange(data / "hole.log");
        const auto result = hole::test::RunHole("--headless --frames 30 --data-dir " + data.string());
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(Occurrences(result.output, "cannot write the log file " + (data / "hole.log").string()), 1u)
            << result.output;
        fs::remove_all(data);
    }
}

}  // namespace
