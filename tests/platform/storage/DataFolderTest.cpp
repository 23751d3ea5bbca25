/*
 * Checks which folder DataFolder::Path settles on: a path given to SetPath comes first, then
 * XDG_DATA_HOME, then HOME. TempDataFolder points the shared path at a fresh directory, so a test
 * of the default has to clear it with SetPath({}) first. ScopedEnv changes the process environment
 * for one scope, which keeps the folders made here under the temporary root.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/DataFolder.h"
#include "platform/storage/TempDataFolder.h"

using hole::DataFolder;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // An unset variable leaves old_ empty, so the destructor unsets it again instead of
        // setting it to empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataFolder, DefaultFollowsXdgThenHome) {
    hole::testsupport::TempDataFolder temp;
    DataFolder::SetPath({});
    const std::string root = temp.path().string();
    {
        ScopedEnv xdg("XDG_DATA_HOME", (root + "/xdg").c_str());
        EXPECT_EQ(DataFolder::Path(), temp.path() / "xdg" / "hole");
        EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "xdg" / "hole"));  // made on first use
    }
    ScopedEnv home("HOME", root.c_str());
    // Unset, empty and relative values must all be passed over in favour of HOME.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
        EXPECT_EQ(DataFolder::Path(), temp.path() / ".local" / "share" / "hole");
    }
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / ".local" / "share" / "hole"));
}

TEST(DataFolder, ChosenFolderWinsAndIsCreated) {
    hole::testsupport::TempDataFolder temp;
    const std::filesystem::path chosen = temp.path() / "a" / "b";
    DataFolder::SetPath(chosen);
    EXPECT_EQ(DataFolder::Path(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    DataFolder::SetPath({});
    EXPECT_EQ(DataFolder::Path(), DataFolder::DefaultPath());
}
