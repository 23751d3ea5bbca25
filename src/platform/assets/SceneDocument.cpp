/*
 * Reads scene files into immutable parsed documents and shares them through one process-wide map
 * guarded by a mutex. Get answers from the map or falls back to Reread, which loads the bytes and
 * hands them to FromText for parsing and a shape check. Callers hold shared pointers, so replacing
 * or clearing entries leaves documents already in use alive.
 */
#include "platform/assets/SceneDocument.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/LoadError.h"

namespace hole {
namespace {
struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const SceneDocument>> documents;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}
}  // namespace

std::shared_ptr<const SceneDocument> SceneDocuments::FromText(const std::string& file,
                                                              const std::string& text) {
    auto document = std::make_shared<SceneDocument>();
    document->file = file;
    try {
        document->json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for any type (1e400: out_of_range, not parse_error).
        throw LoadError(file + ": not valid JSON: " + e.what());
    }
    // SceneBuilder indexes "objects" on a const document without looking first, and the library
    // leaves a missing key undefined there, so the key must be proven here.
    if (!document->json.is_object() || !document->json.contains("objects") ||
        !document->json["objects"].is_array()) {
        throw LoadError(file + ": expected an object with an \"objects\" array");
    }
    return document;
}

std::shared_ptr<const SceneDocument> SceneDocuments::Reread(const std::string& assetPath) {
    const std::filesystem::path file = AssetPaths::Resolve(assetPath);
    // A device or a pipe (a path such as /dev/zero) would be read without end.
    std::error_code ignored;
    // A missing file passes this test and is reported by the failed open below.
    if (std::filesystem::exists(file, ignored) && !std::filesystem::is_regular_file(file, ignored))
        throw LoadError(assetPath + ": not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(assetPath + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(assetPath, text.str());
}

void SceneDocuments::Replace(std::shared_ptr<const SceneDocument> document) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // std::move is only a cast, so the key is read before the assignment empties `document`, which
    // must not be null.
    cache.documents[document->file] = std::move(document);
}

std::shared_ptr<const SceneDocument> SceneDocuments::Get(const std::string& assetPath) {
    Cache& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.documents.find(assetPath); it != cache.documents.end()) return it->second;
    }
    // Parsed without the lock, so a slow file does not hold up other lookups; a throw caches
    // nothing and the next call tries again.
    auto document = Reread(assetPath);
    std::lock_guard lock(cache.mutex);
    // If another thread stored this path meanwhile, emplace keeps that entry and both callers
    // share it.
    return cache.documents.emplace(assetPath, std::move(document)).first->second;
}

void SceneDocuments::ClearCache() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.documents.clear();
}

}  // namespace hole
