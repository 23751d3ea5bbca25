#pragma once
// Build settings of the outside services: app keys, developer keys, store ids, plugin class names and
// the switches of the embedded clients (for example "dependency_check_fails").
//
// They come from a JSON object file, config/services.json in the repository, which holds
// placeholders only; real values are supplied at build time by pointing HOLE_SERVICES_CONFIG at
// another file. An absent key reads as "" (or false). Values are secrets: nothing here logs a value,
// only file names and key names.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace hole {

class ServiceSettings {
public:
    // --- Loading ---------------------------------------------------------------------------
    // $HOLE_SERVICES_CONFIG when set, else config/services.json of the game's data
    // (AssetPaths::DataRoot: the installed copy or the source tree).
    static std::filesystem::path DefaultPath();
    // Reads `path`, replacing what was loaded before. A missing or broken file leaves the settings
    // empty, writes one warning naming the file, and returns false.
    bool Load(const std::filesystem::path& path);
    // Parses `json` (an object of keys to strings, numbers or booleans); false and empty if broken.
    bool LoadFromText(std::string_view json);

    // --- Reading ---------------------------------------------------------------------------
    // The value as text ("" when absent; numbers in their JSON text, booleans as "true"/"false").
    std::string Text(std::string_view key) const;
    // True only for the JSON value true or the text "true".
    bool Flag(std::string_view key) const;
    bool Has(std::string_view key) const;

    // --- Writing (tests and tools) ---------------------------------------------------------
    void SetText(std::string key, std::string value);
    void SetFlag(std::string key, bool value);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace hole
