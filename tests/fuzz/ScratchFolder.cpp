#include "fuzz/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {
namespace {

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hole-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& FreshScratchFolder() {
    static Folder folder;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return folder.path;
}

bool WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace fuzz
