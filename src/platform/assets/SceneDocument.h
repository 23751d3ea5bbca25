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
    // Forgets every cached document (files edited on disk).
    static void ClearCache();
};

}  // namespace hole
