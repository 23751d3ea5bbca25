/*
 * Turns one flat JSON object into a map of text values and answers lookups from that map. Load
 * reads the whole file and passes its text to LoadFromText, and both empty the map first, so a
 * failed load leaves nothing behind from an earlier one. The JSON type is not kept: lookups see
 * text only.
 */
#include "platform/services/ServiceSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"

namespace hole {

std::filesystem::path ServiceSettings::DefaultPath() {
    // A variable set to an empty text counts as unset.
    if (const char* env = std::getenv("HOLE_SERVICES_CONFIG"); env && *env) return env;
    return AssetPaths::DataRoot() / "config" / "services.json";
}

bool ServiceSettings::Load(const std::filesystem::path& path) {
    values_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("service settings: cannot read " + path.string() + "; every key reads as empty");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!LoadFromText(text.str())) {
        Log::Warning("service settings: " + path.string() +
                     " is not a JSON object; every key reads as empty");
        return false;
    }
    return true;
}

bool ServiceSettings::LoadFromText(std::string_view json) {
    values_.clear();
    // With the last argument false, a syntax error yields a discarded value instead of an
    // exception.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_boolean() || value.is_number()) {
            // The number 250 becomes "250" and true becomes "true", the text Flag looks for.
            values_[key] = value.dump();
        }
        // Nested objects, arrays and null have no meaning as a setting and read as absent.
    }
    return true;
}

std::string ServiceSettings::Text(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

bool ServiceSettings::Flag(std::string_view key) const {
    // The match is exact: "True", "1" and an absent key all give false.
    return Text(key) == "true";
}

bool ServiceSettings::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void ServiceSettings::SetText(std::string key, std::string value) {
    values_[std::move(key)] = std::move(value);
}

void ServiceSettings::SetFlag(std::string key, bool value) {
    values_[std::move(key)] = value ? "true" : "false";
}

}  // namespace hole
