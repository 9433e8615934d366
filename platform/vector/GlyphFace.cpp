// Glyphs through FreeType.
#include "vector/GlyphFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vector {

namespace {
// Starts FreeType on the first call and keeps that one handle for the life of the program. A
// failed start leaves null, which later calls return without trying again.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

class FreeTypeFace final : public GlyphFace {
public:
    explicit FreeTypeFace(FT_Face face) : face_(face) {}
    ~FreeTypeFace() override { FT_Done_Face(face_); }

    // FreeType gives these metrics in 64ths of a pixel, so a stored 1152 becomes 18 pixels.
    float ascender() const override { return face_->size->metrics.ascender / 64.f; }
    float lineHeight() const override { return face_->size->metrics.height / 64.f; }

    bool render(int code, Rendered& out) override {
        const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(code));
        // Index 0 is the face's missing-glyph entry and counts as absent, except for a space,
        // which goes on so that it still yields an advance.
        if (index == 0 && code != ' ') return false;
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) return false;
        // The glyph slot belongs to the face and the next load overwrites it, so the pixels are
        // copied out before returning.
        const FT_Bitmap& bm = face_->glyph->bitmap;
        out.width = static_cast<int>(bm.width);
        out.height = static_cast<int>(bm.rows);
        out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
        // Rows in FreeType's buffer lie pitch bytes apart, which can be more than the width, while
        // coverage is packed without gaps.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) out.coverage[y * out.width + x] = bm.buffer[y * bm.pitch + x];
        out.bearingX = static_cast<float>(face_->glyph->bitmap_left);
        out.bearingY = static_cast<float>(face_->glyph->bitmap_top);
        out.advance = face_->glyph->advance.x / 64.f;
        return true;
    }

    float kerning(int left, int right) const override {
        if (!FT_HAS_KERNING(face_)) return 0;
        // Zeroed so that a failed lookup adds no kerning.
        FT_Vector delta{};
        FT_Get_Kerning(face_, FT_Get_Char_Index(face_, static_cast<FT_ULong>(left)),
                       FT_Get_Char_Index(face_, static_cast<FT_ULong>(right)), FT_KERNING_DEFAULT, &delta);
        return delta.x / 64.f;
    }

private:
    FT_Face face_;
};
}  // namespace

std::unique_ptr<GlyphFace> GlyphFace::open(const std::string& path, int pixelSize, std::string* error) {
    if (!library()) {
        if (error) *error = "FreeType cannot start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library(), path.c_str(), 0, &face) != 0) {
        if (error) *error = path + ": not a readable font";
        return nullptr;
    }
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    return std::make_unique<FreeTypeFace>(face);
}

}  // namespace vector
