/*
 * Turns a TrueType file into one texture of glyphs and lays out text as quads that point into it.
 * Font::Load checks the bytes through ReadTrueType, bakes the glyphs with stb_truetype and keeps
 * only the metrics and the atlas. LayoutLine decodes with DecodeUtf8 and walks a pen over those
 * metrics, so it needs no font file. It would show a newline as '?', so text of several lines has
 * to be split first, as SplitLines does.
 */
#include "platform/render/Font.h"

#include <cstdio>

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace hole {

// The views point into the caller's buffer and are valid only as long as it is. A text that ends
// in a newline gives an empty last line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t cut = text.find('\n');
        lines.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return lines;
        text.remove_prefix(cut + 1);
    }
}

std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        // The lead byte gives the number of continuation bytes and the top bits of the code point.
        // C3 A9 has one: 0x03 shifted left by 6 and joined with 0x29 is 0xE9.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the loop below inside the text. With extra 0 it cannot hold, since i is already
        // below the size.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Only the lead byte is given up, so what follows is decoded afresh: C3 41 gives U+FFFD
        // and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::vector<unsigned char> Font::ReadTrueType(const std::string& path, std::string* error) {
    // C streams: reading a folder or a failing device gives an error code, never an exception.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        if (error) *error = "cannot open font '" + path + "'";
        return {};
    }
    std::vector<unsigned char> ttf;
    unsigned char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
        ttf.insert(ttf.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart and has to be asked
    // before fclose.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) ttf.clear();
    // A folder opens but reads nothing; a font's table directory alone takes 12 bytes.
    stbtt_fontinfo info;
    // The size is tested first because stb_truetype is given no length and would read past a
    // shorter buffer.
    if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        if (error) *error = "'" + path + "' cannot be read as a TrueType font";
        return {};
    }
    return ttf;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight, std::string* error) {
    const std::vector<unsigned char> ttf = ReadTrueType(path, error);
    if (ttf.empty()) return nullptr;
    stbtt_fontinfo info;
    // ReadTrueType has already seen this call succeed on the same bytes. info points into ttf,
    // which has to outlive it.
    stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
    std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    std::vector<stbtt_bakedchar> baked(kCount);
    // A positive result is the first unused row; zero or less means that not all glyphs were
    // baked.
    if (stbtt_BakeFontBitmap(ttf.data(), 0, pixelHeight, coverage.data(), kAtlasSize, kAtlasSize, kFirst,
                             kCount, baked.data()) <= 0) {
        if (error) *error = "the glyphs of '" + path + "' do not fit the atlas";
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->pixelHeight_ = pixelHeight;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // With this scale ascent minus descent equals pixelHeight. Descent is normally negative in the
    // font, hence the sign change below.
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = -static_cast<float>(descent) * scale;
    font->lineGap_ = static_cast<float>(lineGap) * scale;
    font->glyphs_.reserve(kCount);
    for (const stbtt_bakedchar& b : baked)
        font->glyphs_.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
    font->atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Color::White());
    std::vector<std::uint8_t>& pixels = font->atlas_->mutablePixels();
    // Only the alpha byte is written over the white: coverage[2] goes to pixels[11].
    for (std::size_t i = 0; i < coverage.size(); ++i) pixels[i * 4 + 3] = coverage[i];
    font->atlas_->MarkChanged();
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    // A null font alone cannot tell a failed load from one not yet tried; without this flag each
    // call after a failure would load again.
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string error;
        font = Load(kDefaultPath, 64.0f, &error);
        if (!font) Log::Error("Text cannot be drawn: " + error);
    }
    return font;
}

float Font::LayoutLine(std::string_view utf8, std::vector<GlyphQuad>* quads) const {
    float pen = 0.0f;
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    for (std::uint32_t cp : DecodeUtf8(utf8)) {
        // Keeps the index below inside glyphs_: 233 gives entry 201, while U+20AC becomes '?',
        // entry 31.
        if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
        const Baked& g = glyphs_[cp - kFirst];
        if (quads) {
            // Only the quad is rounded to a whole pixel; the pen keeps its fraction, so rounding
            // errors do not add up along the line.
            const float x0 = std::round(pen + g.xoff);
            const float y0 = g.yoff;
            quads->push_back({x0, y0, x0 + static_cast<float>(g.x1 - g.x0),
                              y0 + static_cast<float>(g.y1 - g.y0), g.x0 * inv, 1.0f - g.y0 * inv, g.x1 * inv,
                              1.0f - g.y1 * inv});
        }
        pen += g.xadvance;
    }
    return pen;
}

}  // namespace hole
