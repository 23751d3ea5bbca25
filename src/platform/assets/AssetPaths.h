#pragma once
// Where asset files live. Paths inside scene and template files are relative to this folder.

#include <filesystem>
#include <string>

namespace hole {

class AssetPaths {
public:
    // The folder holding the game's assets/ and config/: share/hole beside the executable's folder
    // when the game is installed (bin/hole under a prefix), else the source tree it was built from.
    // Found once per run.
    static std::filesystem::path DataRoot();
    // The assets folder: set by SetRoot, else $HOLE_ASSETS_DIR, else DataRoot()'s assets/.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);
    // The project settings folder: $HOLE_CONFIG_DIR, else the source tree's config/.
    static std::filesystem::path ConfigFolder();
    // An asset path made absolute (absolute paths are kept as they are).
    static std::filesystem::path Resolve(const std::string& assetPath);
};

}  // namespace hole
