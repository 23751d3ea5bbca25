#pragma once
// A fresh data folder per test (so tests can run in parallel), removed afterwards. Settings are closed
// on both ends so no test sees another's file.

#include <filesystem>
#include <string>

#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "support/TempFolder.h"

namespace hole::testsupport {

class TempDataFolder {
public:
    TempDataFolder() {
        path_ = test::MakeTempDir("hole-test");
        Settings::Close();
        DataFolder::SetPath(path_);
    }
    ~TempDataFolder() {
        Settings::Close();
        DataFolder::SetPath({});
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path settingsFile() const { return path_ / "settings.db"; }

private:
    std::filesystem::path path_;
};

}  // namespace hole::testsupport
