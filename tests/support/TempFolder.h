#pragma once
// Fresh folders under the system's temporary folder, one per test or run, so tests running side by
// side never share a file.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hole::test {

// A new, empty folder named `<prefix>-XXXXXX`; empty if none could be made. The caller removes it.
inline std::filesystem::path MakeTempDir(const std::string& prefix = "hole-run") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// A folder from MakeTempDir removed with everything in it when the owner goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "hole-run") : path_(MakeTempDir(prefix)) {}
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace hole::test
