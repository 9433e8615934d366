/*
 * Renders glyphs on demand into a white sheet whose alpha holds their coverage, and hands the
 * sheet out as a texture. get finds or makes the atlas for a family, weight and size, taking the
 * file path from fontPath. glyph packs new glyphs in rows from the pen position, enlarges the
 * sheet when one does not fit, and marks it dirty so that the next texture call makes the texture
 * again. Ask for a text's glyphs first and for the texture afterwards.
 */
#include "vector/GlyphAtlas.h"

#include <algorithm>

#include "display/DisplayErrors.h"
#include "vector/GlyphFace.h"

namespace vector {

namespace {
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
    std::unique_ptr<GlyphFace> face;
};

std::shared_ptr<GlyphAtlas> GlyphAtlas::open(const std::string& path, int pixelSize, std::string* error) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto face = GlyphFace::open(path, pixelSize, error);
    if (!face) return nullptr;
    std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->impl_ = std::make_unique<Impl>();
    atlas->pixelSize_ = pixelSize;
    // The measures are read before the face is moved into impl_, which leaves this pointer null.
    atlas->ascender_ = face->ascender();
    atlas->lineHeight_ = face->lineHeight();
    atlas->impl_->face = std::move(face);
    atlas->pixels_ = display::Bitmap(kAtlasSize, kAtlasSize, 0x00FFFFFF);
    return atlas;
}

GlyphAtlas::~GlyphAtlas() = default;

const GlyphAtlas::Glyph* GlyphAtlas::glyph(int code) {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return &it->second;
    GlyphFace::Rendered bm;
    if (!impl_->face->render(code, bm)) return nullptr;
    const int w = bm.width, h = bm.height;
    for (;;) {
        // At penX_ 1 a new row would gain no width, so only growing helps. On a 512 × 512 sheet
        // full to the bottom, the first growth to 1024 × 512 adds no height, so the loop goes
        // round again and reaches 1024 × 1024.
        if (penX_ + w + 1 > pixels_.width && penX_ > 1) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penX_ + w + 1 <= pixels_.width && penY_ + h + 1 <= pixels_.height) break;
        if (!grow()) return nullptr;  // at the largest size and full: the glyph is left out
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t a = bm.coverage[static_cast<std::size_t>(y) * w + x];
            pixels_.setPixel(penX_ + x, penY_ + y, (uint32_t(a) << 24) | 0xFFFFFF);
        }
    Glyph g;
    g.region = display::Rectangle(static_cast<float>(penX_), static_cast<float>(penY_), static_cast<float>(w),
                                  static_cast<float>(h));
    g.bearingX = bm.bearingX;
    g.bearingY = bm.bearingY;
    g.advance = bm.advance;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    dirty_ = true;
    return &(glyphs_[code] = g);
}

bool GlyphAtlas::grow() {
    const bool wider = pixels_.width <= pixels_.height;
    const int width = wider ? pixels_.width * 2 : pixels_.width;
    const int height = wider ? pixels_.height : pixels_.height * 2;
    if (width > GlyphAtlas::kMaxSize || height > GlyphAtlas::kMaxSize) return false;
    display::Bitmap bigger(width, height, 0x00FFFFFF);
    // Rows keep their x and y in the bigger sheet, so stored regions in pixels stay right;
    // positions divided by the sheet's size do not, and generation_ counts these changes.
    const std::size_t rowBytes = static_cast<std::size_t>(pixels_.width) * 4;
    for (int y = 0; y < pixels_.height; ++y)
        std::copy_n(pixels_.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes), rowBytes,
                    bigger.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width * 4));
    pixels_ = std::move(bigger);
    ++generation_;
    dirty_ = true;
    return true;
}

float GlyphAtlas::kerning(int left, int right) const { return impl_->face->kerning(left, right); }

std::shared_ptr<display::Texture> GlyphAtlas::texture() {
    if (dirty_ || !texture_) {
        // A texture kept from an earlier call is disposed here once glyphs were added, so callers
        // should ask again rather than keep it.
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
    // The exact match comes first, then for bold the family's regular file, then a fixed system
    // path.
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
    // The key holds the size as asked, while open limits it to 4 … 256. The result is stored even
    // when null, so a key is not opened again and a font registered later does not change it.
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
