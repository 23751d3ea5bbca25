/*
 * Keeps the layer names and a collision matrix with one 32-bit mask per layer, where bit b of row
 * a is set when the two collide. Changes write both rows, which keeps the matrix symmetric.
 * Loading fills a fresh object and copies it over the current settings only once the whole text
 * has proved valid. Names are read before the ignored pairs, since pairs may refer to them.
 */
#include "platform/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace hole {
namespace {
// The constructor calls Reset, so the built-in names and the full matrix are there before any file
// is loaded.
PhysicsLayers g_project;

// LayerToName returns a reference, so its answer for a layer out of range has to outlive the call.
const std::string kNoName;

// A layer given by number or by name; -1 when it is neither.
int ReadLayer(const nlohmann::json& j, const PhysicsLayers& layers) {
    // The range is checked before narrowing to int, so 4294967296 is refused instead of wrapping
    // to 0. A number in quotes is looked up as a name.
    if (j.is_number_integer()) {
        const long long value = j.get<long long>();
        return value >= 0 && value < PhysicsLayers::kLayerCount ? static_cast<int>(value) : -1;
    }
    if (j.is_string()) return layers.NameToLayer(j.get<std::string>());
    return -1;
}
}  // namespace

PhysicsLayers& PhysicsLayers::Project() {
    return g_project;
}

void PhysicsLayers::Reset() {
    names_.fill(std::string());
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    masks_.fill(0xFFFFFFFFu);
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return kNoName;
    return names_[static_cast<std::size_t>(layer)];
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them, layer 3 after Reset.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        // If two layers share a name, the lower number wins.
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

void PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    names_[static_cast<std::size_t>(layer)] = std::move(name);
}

std::uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // With the built-in names, "Water" and "UI" give bits 4 and 5, a mask of 48.
        if (layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
    }
    return mask;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    const auto ua = static_cast<unsigned>(a);
    const auto ub = static_cast<unsigned>(b);
    if (ignore) {
        // Both rows change together, so Collides(a, b) and Collides(b, a) agree. With a equal to
        // b, the layer stops colliding with itself.
        masks_[ua] &= ~(1u << ub);
        masks_[ub] &= ~(1u << ua);
    } else {
        masks_[ua] |= 1u << ub;
        masks_[ub] |= 1u << ua;
    }
}

bool PhysicsLayers::LoadFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot open the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path.string(), error);
}

bool PhysicsLayers::LoadText(std::string_view json, const std::string& fileName, std::string& error) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check turns into an error.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = fileName + ": not a JSON object";
        return false;
    }
    // Build into a copy so that a broken file changes nothing.
    PhysicsLayers loaded;
    // Loading starts from the built-in names and a full matrix, not from the current settings:
    // names the file leaves out return to the built-in ones, and earlier ignored pairs are gone.
    if (doc.contains("layers")) {
        const nlohmann::json& layers = doc["layers"];
        if (!layers.is_object()) {
            error = fileName + ": \"layers\" must be an object of layer number to name";
            return false;
        }
        for (const auto& [key, value] : layers.items()) {
            int layer = -1;
            try {
                std::size_t used = 0;
                layer = std::stoi(key, &used);
                // stoi stops at the first character that isn't a digit, so "8x" would pass as 8
                // without this. Text with no number, or one too large for int, throws and also
                // ends as -1.
                if (used != key.size()) layer = -1;
            } catch (const std::exception&) {
                layer = -1;
            }
            if (layer < 0 || layer >= kLayerCount) {
                error = fileName + ": layer \"" + key + "\" is not a number from 0 to 31";
                return false;
            }
            if (!value.is_string()) {
                error = fileName + ": the name of layer " + key + " must be a string";
                return false;
            }
            loaded.SetLayerName(layer, value.get<std::string>());
        }
    }
    if (doc.contains("ignoreCollisions")) {
        const nlohmann::json& pairs = doc["ignoreCollisions"];
        if (!pairs.is_array()) {
            error = fileName + ": \"ignoreCollisions\" must be an array of layer pairs";
            return false;
        }
        for (const nlohmann::json& pair : pairs) {
            if (!pair.is_array() || pair.size() != 2) {
                error = fileName + ": \"ignoreCollisions\" entry " + pair.dump() + " is not a pair of layers";
                return false;
            }
            // Names are looked up in the object being loaded, so a pair can use a name this same
            // file has just given.
            const int a = ReadLayer(pair[0], loaded);
            const int b = ReadLayer(pair[1], loaded);
            if (a < 0 || b < 0) {
                error = fileName + ": \"ignoreCollisions\" entry " + pair.dump() + " names an unknown layer";
                return false;
            }
            loaded.IgnoreLayerCollision(a, b, true);
        }
    }
    *this = loaded;
    return true;
}

bool LoadPhysicsLayers(const std::filesystem::path& path) {
    std::string error;
    // A failed load leaves the settings alone, so at start the all-ones matrix stays in force.
    if (PhysicsLayers::Project().LoadFile(path, error)) return true;
    Log::Error("Physics layers: " + error + "; every layer collides");
    return false;
}

}  // namespace hole
