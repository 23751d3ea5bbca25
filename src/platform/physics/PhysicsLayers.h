#pragma once
// Layer names and the 32×32 layer collision matrix: project settings, kept in
// assets/physics_layers.json and loaded once by the app at start.
//
// File format:
//   { "layers": { "0": "Default", "2": "Ignore Raycast", "12": "Holable" },
//     "ignoreCollisions": [ ["Default", "Holable"], [8, 9] ] }
// "layers" names layers by number (unnamed layers have an empty name); each entry of
// "ignoreCollisions" is a pair of layers (by name or number) that do NOT collide. Everything else
// collides. The matrix applies to contacts and trigger events alike; a change takes effect from the
// next physics step.

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hole {

class PhysicsLayers {
public:
    static constexpr int kLayerCount = 32;

    // The project's settings, read by every physics world.
    static PhysicsLayers& Project();

    PhysicsLayers() { Reset(); }

    // --- names ----------------------------------------------------------------------------------
    // The built-in names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"), an
    // all-ones matrix.
    void Reset();
    const std::string& LayerToName(int layer) const;
    // The layer with this name, or -1.
    int NameToLayer(std::string_view name) const;
    void SetLayerName(int layer, std::string name);
    // A mask of the named layers; unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    // --- matrix ---------------------------------------------------------------------------------
    bool Collides(int a, int b) const {
        return ((masks_[static_cast<unsigned>(a) & 31u] >> (static_cast<unsigned>(b) & 31u)) & 1u) != 0u;
    }
    // Layers out of 0..31 are ignored.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // The layers layer `a` collides with.
    std::uint32_t CollisionMask(int a) const { return masks_[static_cast<unsigned>(a) & 31u]; }

    // --- files ----------------------------------------------------------------------------------
    // Replaces these settings with the file's. On any error (missing file, broken JSON, unknown
    // layer) the settings are left as they were and `error` names the file and the problem.
    bool LoadFile(const std::filesystem::path& path, std::string& error);
    bool LoadText(std::string_view json, const std::string& fileName, std::string& error);

private:
    std::array<std::string, kLayerCount> names_;
    std::array<std::uint32_t, kLayerCount> masks_{};
};

// Loads the project's layer settings (call once at start). Logs and keeps the defaults on error.
bool LoadPhysicsLayers(const std::filesystem::path& path);

}  // namespace hole
