#include "platform/assets/AssetPaths.h"

#include <cstdlib>

namespace hole {
namespace {
std::filesystem::path& RootOverride() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

std::filesystem::path AssetPaths::Root() {
    if (!RootOverride().empty()) return RootOverride();
    if (const char* env = std::getenv("HOLE_ASSETS_DIR"); env && *env) return env;
#ifdef HOLE_SOURCE_DIR
    return std::filesystem::path(HOLE_SOURCE_DIR) / "assets";
#else
    return "assets";
#endif
}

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
    const std::filesystem::path path(assetPath);
    if (path.is_absolute()) return path;
    return Root() / path;
}

}  // namespace hole
