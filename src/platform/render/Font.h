#pragma once
// A TrueType font baked once into an atlas image, for 3D text (TextMesh). UI text draws with the GUI
// layer's copy of the same font.
//
// The atlas holds code points 32..255 (ASCII and Latin-1); other characters show as '?'. Glyph
// metrics are in pixels of the baked size; callers scale them to their own size.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace hole {

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // A glyph's quad relative to the pen on the baseline (pixels, y down) and its atlas rectangle
    // (texture coordinates with v = 0 at the image's bottom row, as the renderer uploads images).
    struct GlyphQuad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    // DejaVu Sans baked at 64 px, loaded on first use; nullptr (with an error on the log, once)
    // when the font file is missing.
    static std::shared_ptr<Font> Default();
    // The bytes of a TrueType file, checked to be a font; empty (and `error`) when the file cannot be
    // read or holds no font. Whoever hands font bytes to a library that cannot fail gently asks here.
    static std::vector<unsigned char> ReadTrueType(const std::string& path, std::string* error = nullptr);
    // Loads a TrueType file and bakes it at `pixelHeight`; nullptr and `error` on failure.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight,
                                      std::string* error = nullptr);

    float pixelHeight() const { return pixelHeight_; }
    // Distance from the baseline to the top of the tallest glyphs, and below it (positive), in pixels.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ + descent_ + lineGap_; }

    // Appends the quads of one line of UTF-8 text starting at pen x = 0; returns the line's width.
    float LayoutLine(std::string_view utf8, std::vector<GlyphQuad>* quads) const;
    float MeasureWidth(std::string_view utf8) const { return LayoutLine(utf8, nullptr); }

    // White pixels whose alpha is the glyph coverage.
    const TextureRef& atlas() const { return atlas_; }

private:
    struct Baked {
        std::uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    static constexpr int kFirst = 32;
    static constexpr int kCount = 224;
    static constexpr int kAtlasSize = 1024;

    float pixelHeight_ = 0.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    std::vector<Baked> glyphs_;
    TextureRef atlas_;
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

// The lines of a text, split at each '\n' (a text without one is one line; empty lines kept).
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace hole
