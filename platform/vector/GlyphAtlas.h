#pragma once

#include <map>
#include <memory>
#include <string>

#include "display/Bitmap.h"
#include "display/Rectangle.h"
#include "display/Texture.h"

namespace vector {

// Glyphs of one font face at one pixel size, rendered (FreeType; stb_truetype in the browser) into a
// texture as they are first needed. The texture starts at kSize × kSize and doubles, its width and
// its height in turn, when a glyph no longer fits, up to kMaxSize a side; each growth moves every
// glyph's texture coordinates, so text laid out before it is laid out again (`generation`).
class GlyphAtlas {
public:
    static constexpr int kSize = 512;      // the atlas texture's first width and height
    static constexpr int kMaxSize = 4096;  // its largest side
    struct Glyph {
        display::Rectangle region;  // in the atlas, pixels
        float bearingX = 0, bearingY = 0, advance = 0;
    };

    // Null when the font file cannot be read.
    static std::shared_ptr<GlyphAtlas> open(const std::string& fontPath, int pixelSize, std::string* error = nullptr);
    ~GlyphAtlas();

    // The glyph of a code point (rendered on first use); null when the face lacks it.
    const Glyph* glyph(int codePoint);
    float kerning(int left, int right) const;
    float ascender() const { return ascender_; }
    float lineHeight() const { return lineHeight_; }
    int pixelSize() const { return pixelSize_; }
    // The texture's size in pixels now, and how many times it has grown.
    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    int generation() const { return generation_; }
    // The texture holding every glyph rendered so far (made again when glyphs were added).
    std::shared_ptr<display::Texture> texture();

    // Font files by family name; "bold" selects the bold face.
    static void registerFont(const std::string& family, bool bold, const std::string& path);
    static std::string fontPath(const std::string& family, bool bold);
    // The atlas of a family at a size, shared between text fields.
    static std::shared_ptr<GlyphAtlas> get(const std::string& family, bool bold, int pixelSize);

private:
    GlyphAtlas() = default;
    bool grow();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<int, Glyph> glyphs_;
    display::Bitmap pixels_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    float ascender_ = 0, lineHeight_ = 0;
    int pixelSize_ = 0;
    int generation_ = 0;
    bool dirty_ = true;
    std::shared_ptr<display::Texture> texture_;
};

}  // namespace vector
