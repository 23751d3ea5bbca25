#pragma once
// A parsed scene or template file, kept in memory so that building it again never parses again.
//
// Documents are cached by path; the cache may be filled from a worker thread (asynchronous loads).

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace hole {

struct SceneDocument {
    std::string file;  // the asset path, for error messages
    nlohmann::json json;
};

class SceneDocuments {
public:
    // The parsed document of an asset path; throws LoadError when it cannot be read or parsed.
    static std::shared_ptr<const SceneDocument> Get(const std::string& assetPath);
    // Parses text given in code (tests and tools); `file` names it in errors.
    static std::shared_ptr<const SceneDocument> FromText(const std::string& file, const std::string& text);
    // Reads and parses the file again without touching the cache; throws LoadError.
    static std::shared_ptr<const SceneDocument> Reread(const std::string& assetPath);
    // Makes `document` the cached one of its path (a file edited on disk that parsed and loaded
    // well); builds that start afterwards use it.
    static void Replace(std::shared_ptr<const SceneDocument> document);
    // Forgets every cached document (files edited on disk).
    static void ClearCache();
};

}  // namespace hole
