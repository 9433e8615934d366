#include "vector/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "display/DisplayErrors.h"

namespace vector {

namespace {
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

std::map<std::pair<std::string, bool>, std::string>& fontFiles() {
    static std::map<std::pair<std::string, bool>, std::string> files;
    return files;
}

std::map<std::tuple<std::string, bool, int>, std::shared_ptr<GlyphAtlas>>& atlases() {
    static std::map<std::tuple<std::string, bool, int>, std::shared_ptr<GlyphAtlas>> a;
    return a;
}

constexpr int kAtlasSize = GlyphAtlas::kSize;
}  // namespace

struct GlyphAtlas::Impl {
    FT_Face face = nullptr;
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

std::shared_ptr<GlyphAtlas> GlyphAtlas::open(const std::string& path, int pixelSize, std::string* error) {
    if (!library()) {
        if (error) *error = "FreeType cannot start";
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 4, 256);
    std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->impl_ = std::make_unique<Impl>();
    if (FT_New_Face(library(), path.c_str(), 0, &atlas->impl_->face) != 0) {
        if (error) *error = path + ": not a readable font";
        return nullptr;
    }
    FT_Set_Pixel_Sizes(atlas->impl_->face, 0, static_cast<FT_UInt>(pixelSize));
    atlas->pixelSize_ = pixelSize;
    atlas->ascender_ = atlas->impl_->face->size->metrics.ascender / 64.f;
    atlas->lineHeight_ = atlas->impl_->face->size->metrics.height / 64.f;
    atlas->pixels_ = display::Bitmap(kAtlasSize, kAtlasSize, 0x00FFFFFF);
    return atlas;
}

GlyphAtlas::~GlyphAtlas() = default;

const GlyphAtlas::Glyph* GlyphAtlas::glyph(int code) {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return &it->second;
    FT_Face face = impl_->face;
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    if (index == 0 && code != ' ') return nullptr;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) return nullptr;  // full: the glyph is left out
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t a = bm.buffer[y * bm.pitch + x];
            pixels_.setPixel(penX_ + x, penY_ + y, (uint32_t(a) << 24) | 0xFFFFFF);
        }
    Glyph g;
    g.region = display::Rectangle(static_cast<float>(penX_), static_cast<float>(penY_), static_cast<float>(w),
                                  static_cast<float>(h));
    g.bearingX = static_cast<float>(face->glyph->bitmap_left);
    g.bearingY = static_cast<float>(face->glyph->bitmap_top);
    g.advance = face->glyph->advance.x / 64.f;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    dirty_ = true;
    return &(glyphs_[code] = g);
}

float GlyphAtlas::kerning(int left, int right) const {
    FT_Face face = impl_->face;
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(left)),
                   FT_Get_Char_Index(face, static_cast<FT_ULong>(right)), FT_KERNING_DEFAULT, &delta);
    return delta.x / 64.f;
}

std::shared_ptr<display::Texture> GlyphAtlas::texture() {
    if (dirty_ || !texture_) {
        if (texture_) texture_->dispose();
        texture_ = display::Texture::fromBitmap(pixels_);
        dirty_ = false;
    }
    return texture_;
}

void GlyphAtlas::registerFont(const std::string& family, bool bold, const std::string& path) {
    fontFiles()[{family, bold}] = path;
}

std::string GlyphAtlas::fontPath(const std::string& family, bool bold) {
    auto it = fontFiles().find({family, bold});
    if (it != fontFiles().end()) return it->second;
    if (bold) {
        it = fontFiles().find({family, false});
        if (it != fontFiles().end()) return it->second;
    }
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::get(const std::string& family, bool bold, int pixelSize) {
    const auto key = std::make_tuple(family, bold, pixelSize);
    auto it = atlases().find(key);
    if (it != atlases().end()) return it->second;
    std::string error;
    auto atlas = open(fontPath(family, bold), pixelSize, &error);
    if (!atlas) {
        display::reportError("font \"" + family + "\": " + error);
        atlas = open(fontPath("", bold), pixelSize, &error);
    }
    atlases()[key] = atlas;
    return atlas;
}

}  // namespace vector
