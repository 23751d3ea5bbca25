/*
 * Replays stored inputs through the fuzz entry functions inside an ordinary gtest run. One test
 * goes from the target table to the folders and the other from the folders back to the table, so
 * both a failing input and a folder name that matches nothing are reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "support/BuildPaths.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class FuzzRegressions : public hole::test::EngineFixture {
protected:
    FuzzRegressions() { fuzz::PrepareProcess(); }
    static fs::path Folder() { return hole::test::SourceDir() / "tests" / "fuzz" / "regressions"; }
};

}  // namespace

// Every input a fuzz target once failed on goes through the same entry function again.
TEST_F(FuzzRegressions, EveryKeptInputPassesItsTarget) {
    int replayed = 0;
    for (const fuzz::Target& target : fuzz::Targets()) {
        const fs::path folder = Folder() / target.name;
        // A target with no kept input needs no folder.
        if (!fs::is_directory(folder)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        // Directory iteration has no specified order; sorting keeps failures in the same sequence
        // from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            EXPECT_EQ(target.entry(ReadBytes(file)), "") << file;
            ++replayed;
        }
    }
    RecordProperty("replayed", replayed);
    // With no kept files the loops check nothing, and this keeps such a run from passing.
    EXPECT_GT(replayed, 0);
}

// A folder that names no target would never be replayed.
TEST_F(FuzzRegressions, EveryFolderNamesATarget) {
    for (const auto& entry : fs::directory_iterator(Folder())) {
        EXPECT_NE(fuzz::FindTarget(entry.path().filename().string()), nullptr) << entry.path();
    }
}
