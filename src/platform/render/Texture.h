#pragma once
// Images in memory: sprites, material textures and font atlases, as 8-bit RGBA pixels.
//
// Files are PNG (or anything stb_image reads) in the assets folder, loaded once and shared. The GPU
// copy is made by the renderer on first use and again after MarkChanged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/FieldTraits.h"
#include "platform/core/Color.h"

namespace hole {

class Texture {
public:
    // An image of `width`×`height` pixels, filled with `fill`.
    Texture(int width, int height, Color fill = Color::White());

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows top to bottom, four bytes a pixel. Texture coordinates have v = 0 at the bottom row
    // (the renderer uploads images flipped, as OpenGL expects).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Whether the image is sampled smoothly (true) or by nearest pixel.
    bool filterLinear = true;
    // The asset path it came from ("" for images made by code).
    const std::string& path() const { return path_; }

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Loads (once, then shared) an image from the assets folder. Returns nullptr and fills `error`
    // when the file is missing or not an image.
    static std::shared_ptr<Texture> Load(const std::string& assetPath, std::string* error = nullptr);
    // Decodes an image file from memory.
    static std::shared_ptr<Texture> Decode(const std::uint8_t* data, std::size_t size,
                                           std::string* error = nullptr);
    // A shared 1×1 white image (what an untextured sprite or widget draws with).
    static std::shared_ptr<Texture> White();
    // Forgets the loaded files (tests; shared images stay alive where they are used).
    static void ClearCache();

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::string path_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

using TextureRef = std::shared_ptr<Texture>;
// Sprites are plain textures drawn on a quad.
using Sprite = Texture;

// In scene files a texture or sprite is the asset path of its image ("sprites/arrow.png"), or null.
template <>
struct FieldTraits<TextureRef> {
    static void Read(const nlohmann::json& j, TextureRef& v, const LoadContext& ctx);
    static void Copy(const TextureRef& from, TextureRef& to, const CopyContext&) { to = from; }
    // The asset path; an image made by code has none and is written as null.
    static nlohmann::ordered_json Write(const TextureRef& v, const SaveContext&) {
        if (!v || v->path().empty()) return nullptr;
        return v->path();
    }
};

}  // namespace hole
