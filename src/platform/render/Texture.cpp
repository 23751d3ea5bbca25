/*
 * Builds RGBA images from a fill colour or from encoded file bytes, and shares loaded files
 * through one process-wide cache. Load resolves the path, answers from the cache when it can, and
 * otherwise reads the file and hands its bytes to Decode; scene fields holding an image path go
 * through Load too. Pixel writes do not raise the version, so code that edits an image calls
 * MarkChanged afterwards.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/assets/AssetPaths.h"

namespace hole {
namespace {

// Ids start at 1 and are not reused, so a new texture that lands at a freed one's address still
// has a different id.
std::uint64_t NextTextureId() {
    static std::uint64_t next = 1;
    return next++;
}

std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

// Clamping comes first because a value above 1 would wrap in eight bits; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Sizes below 1 are raised to 1, so there is at least one pixel for GetPixel's clamp to land on.
Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), id_(NextTextureId()) {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    const std::uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rgba[i % 4];
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes a pixel, row by row: in an image 4 wide, pixel (1, 2) starts at byte (2 × 4 + 1)
    // × 4 = 36.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color color) {
    // Writes outside the image are dropped, whereas GetPixel reads the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

std::shared_ptr<Texture> Texture::Decode(const std::uint8_t* data, std::size_t size, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand to RGBA whatever the file holds, which the copy of w × h
    // × 4 bytes relies on.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) {
        if (error) *error = std::string("not an image: ") + stbi_failure_reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(w, h);
    std::copy(decoded, decoded + static_cast<std::size_t>(w) * h * 4, texture->pixels_.begin());
    stbi_image_free(decoded);
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& assetPath, std::string* error) {
    const std::string resolved = AssetPaths::Resolve(assetPath).string();
    auto& cache = Cache();
    // The key is the resolved path, so two spellings of one file share a texture, which keeps the
    // path it was first loaded with.
    if (auto it = cache.find(resolved); it != cache.end()) return it->second;
    std::ifstream in(resolved, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open image '" + assetPath + "'";
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string problem;
    std::shared_ptr<Texture> texture = Decode(bytes.data(), bytes.size(), &problem);
    if (!texture) {
        if (error) *error = "'" + assetPath + "' is " + problem;
        return nullptr;
    }
    texture->path_ = assetPath;
    cache[resolved] = texture;
    return texture;
}

std::shared_ptr<Texture> Texture::White() {
    static const std::shared_ptr<Texture> white = std::make_shared<Texture>(1, 1, Color::White());
    return white;
}

void Texture::ClearCache() {
    Cache().clear();
}

void FieldTraits<TextureRef>::Read(const nlohmann::json& j, TextureRef& v, const LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("an image is the asset path of a PNG file");
    std::string error;
    TextureRef texture = Texture::Load(j.get<std::string>(), &error);
    if (!texture) ctx.Fail(error);
    v = std::move(texture);
}

}  // namespace hole
