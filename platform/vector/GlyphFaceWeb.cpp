// Glyphs in the browser build, through stb_truetype (the Debian package's header).
#include <cmath>

#include "runtime/Files.h"
#include "vector/GlyphFace.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace vector {

namespace {
// Metrics are worked out once in load(), which must succeed before any other method is called; the
// rest scale font units to pixels with scale_.
class TrueTypeFace final : public GlyphFace {
public:
    bool load(runtime::Bytes bytes, int pixelSize) {
        bytes_ = std::move(bytes);
        const int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
        // The offset is negative when the data is no font that stb_truetype recognises.
        if (offset < 0 || !stbtt_InitFont(&font_, bytes_.data(), offset)) return false;
        // The pixel size is the em square's, as FreeType's pixel sizes are.
        scale_ = stbtt_ScaleForMappingEmToPixels(&font_, float(pixelSize));
        // Descent is normally negative, so subtracting it adds to the line height. With ascent
        // 1900, descent -500, gap 0 and a scale of 0.008, the ascender is 15.2, raised to 16, and
        // the line height 19.2, rounded to 19.
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
        ascender_ = std::ceil(ascent * scale_);
        lineHeight_ = std::round((ascent - descent + gap) * scale_);
        return true;
    }

    float ascender() const override { return ascender_; }
    float lineHeight() const override { return lineHeight_; }

    bool render(int code, Rendered& out) override {
        const int index = stbtt_FindGlyphIndex(&font_, code);
        if (index == 0 && code != ' ') return false;
        int advance = 0, leftBearing = 0;
        stbtt_GetGlyphHMetrics(&font_, index, &advance, &leftBearing);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&font_, index, scale_, scale_, &x0, &y0, &x1, &y1);
        // A glyph with no outline, such as a space, gives an empty box; it keeps its advance but
        // has no pixels to draw.
        out.width = std::max(0, x1 - x0);
        out.height = std::max(0, y1 - y0);
        out.coverage.assign(std::size_t(out.width) * std::size_t(out.height), 0);
        if (out.width > 0 && out.height > 0)
            stbtt_MakeGlyphBitmap(&font_, out.coverage.data(), out.width, out.height, out.width, scale_, scale_, index);
        out.bearingX = float(x0);
        // The box measures y downwards from the baseline, the bearing upwards: a top edge at -12
        // becomes a bearing of 12.
        out.bearingY = float(-y0);
        out.advance = std::round(advance * scale_);
        return true;
    }

    float kerning(int left, int right) const override {
        return std::round(stbtt_GetCodepointKernAdvance(&font_, left, right) * scale_);
    }

private:
    // font_ points into these bytes rather than copying them, so they must stay unchanged for as
    // long as the face is used.
    runtime::Bytes bytes_;
    stbtt_fontinfo font_{};
    float scale_ = 1, ascender_ = 0, lineHeight_ = 0;
};
}  // namespace

std::unique_ptr<GlyphFace> GlyphFace::open(const std::string& path, int pixelSize, std::string* error) {
    auto bytes = runtime::Files::readFile(path);
    auto face = std::make_unique<TrueTypeFace>();
    // The tests run left to right, so the bytes are moved into the face only once they are known
    // to exist and not be empty.
    if (!bytes || bytes->empty() || !face->load(std::move(*bytes), pixelSize)) {
        if (error) *error = path + ": not a readable font";
        return nullptr;
    }
    return face;
}

}  // namespace vector
