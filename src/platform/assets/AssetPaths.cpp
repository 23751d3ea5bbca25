#include "platform/assets/AssetPaths.h"

#include <cstdlib>
#include <system_error>

namespace hole {
namespace {
std::filesystem::path& RootOverride() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path FindDataRoot() {
    // An installed game finds its data relative to itself, so the prefix can move; the source tree
    // serves the game and the tests run from the build tree.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "hole";
        if (std::filesystem::is_directory(installed / "assets", error)) return installed;
    }
#ifdef HOLE_SOURCE_DIR
    return HOLE_SOURCE_DIR;
#else
    return ".";
#endif
}
}  // namespace

std::filesystem::path AssetPaths::DataRoot() {
    // Looked up once: the executable does not move while it runs, and every material and texture
    // a scene names resolves through here (a readlink and a stat each time cost a level reload
    // more than building its objects).
    static const std::filesystem::path root = FindDataRoot();
    return root;
}

std::filesystem::path AssetPaths::Root() {
    if (!RootOverride().empty()) return RootOverride();
    if (const char* env = std::getenv("HOLE_ASSETS_DIR"); env && *env) return env;
    static const std::filesystem::path assets = DataRoot() / "assets";
    return assets;
}

namespace {
// Root() as text, without copying a path (and its list of parts) for each asset resolved.
const std::string& RootText(std::string& env) {
    if (!RootOverride().empty()) return RootOverride().native();
    if (const char* value = std::getenv("HOLE_ASSETS_DIR"); value && *value) return env = value;
    static const std::string assets = AssetPaths::Root().native();
    return assets;
}
}  // namespace

std::filesystem::path AssetPaths::ConfigFolder() {
    if (const char* env = std::getenv("HOLE_CONFIG_DIR"); env && *env) return env;
#ifdef HOLE_SOURCE_DIR
    return std::filesystem::path(HOLE_SOURCE_DIR) / "config";
#else
    return "config";
#endif
}

void AssetPaths::SetRoot(std::filesystem::path root) {
    RootOverride() = std::move(root);
}

std::filesystem::path AssetPaths::Resolve(const std::string& assetPath) {
    // Joined as text and parsed once, as `Root() / assetPath` joins them: every material and texture
    // a scene names resolves through here, and path arithmetic costs several copies of each part.
    if (!assetPath.empty() && assetPath.front() == '/') return assetPath;
    std::string env;
    const std::string& root = RootText(env);
    std::string joined;
    joined.reserve(root.size() + 1 + assetPath.size());
    joined = root;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += assetPath;
    return joined;
}

}  // namespace hole
