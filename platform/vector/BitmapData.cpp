/*
 * Keeps pixels in memory together with a texture built from them on demand. Pixel writes only set
 * `dirty_`, and `texture` rebuilds at the next request, so many writes cost one rebuild. `draw`
 * goes the other way: it renders the current picture and a source object into a render texture and
 * reads the result back into the pixels. It needs a live painter, given beforehand through
 * `setPainter`.
 */
#include "vector/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "display/DisplayErrors.h"
#include "display/Mesh.h"
#include "display/Painter.h"
#include "display/RenderTexture.h"

namespace vector {

namespace {
// A weak pointer, so this slot does not keep the painter alive; once the painter is gone, `draw`
// returns false.
std::weak_ptr<display::Painter>& painterSlot() {
    static std::weak_ptr<display::Painter> p;
    return p;
}

// Draws a vector object as a display object, so a render texture can take it.
class Adapter : public display::DisplayObject {
public:
    Adapter(vector::DisplayObject& source) : source_(source) {}
    void render(display::Painter& painter) override { source_.render(painter); }

private:
    // Only a reference: the source must outlive the adapter, which `draw` ensures by keeping the
    // adapter local.
    vector::DisplayObject& source_;
};
}  // namespace

void BitmapData::setPainter(std::weak_ptr<display::Painter> painter) { painterSlot() = std::move(painter); }

// Each side is forced into 1 to 8192, so the bitmap may differ from the size asked for. Without
// transparency the alpha is filled in: 0x112233 becomes 0xFF112233.
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : pixels_(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192), transparent ? fillColor : fillColor | 0xFF000000),
      transparent_(transparent) {}

BitmapData::BitmapData(display::Bitmap pixels) : pixels_(std::move(pixels)), transparent_(true) {
    // An empty bitmap is replaced by a single pixel, so there is always something to make a
    // texture from.
    if (pixels_.isEmpty()) pixels_ = display::Bitmap(1, 1);
}

std::shared_ptr<BitmapData> BitmapData::fromPng(const std::vector<uint8_t>& bytes, const std::string& name) {
    display::Bitmap decoded;
    std::string error;
    if (!display::PngCodec::decode(bytes.data(), bytes.size(), name, decoded, error)) {
        display::reportError(error);
        return nullptr;
    }
    return std::make_shared<BitmapData>(std::move(decoded));
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    pixels_.setPixel(x, y, transparent_ ? argb : argb | 0xFF000000);
    dirty_ = true;
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
    // Rounds outwards, so partly covered pixels are filled whole: from 1.5 to 3.5 the columns 1, 2
    // and 3 are set. The clipping leaves both loops empty for a rectangle outside the bitmap.
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    const int x1 = std::min(width(), static_cast<int>(std::ceil(r.right())));
    const int y1 = std::min(height(), static_cast<int>(std::ceil(r.bottom())));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) setPixel32(x, y, argb);
}

std::shared_ptr<display::Texture> BitmapData::texture() {
    if (dirty_ || !texture_) {
        // A texture handed out earlier is disposed here, so callers should ask again after a
        // change instead of keeping it.
        if (texture_) texture_->dispose();
        texture_ = display::Texture::fromBitmap(pixels_);
        dirty_ = false;
    }
    return texture_;
}

bool BitmapData::draw(DisplayObject& source, std::optional<Matrix> matrix) {
    auto painter = painterSlot().lock();
    if (!painter) return false;
    auto target = std::make_shared<display::RenderTexture>(painter, width(), height());
    // The current pixels first, then the source over them.
    target->clear(0);
    // `texture` also takes in pixel writes still pending, so they are part of the result.
    display::Image current(texture());
    target->draw(current, Matrix());
    Adapter adapter(source);
    target->draw(adapter, matrix ? *matrix : Matrix());
    display::Bitmap drawn = target->toBitmap();
    target->dispose();
    // The old pixels are still untouched here, so a failed read-back loses nothing.
    if (drawn.isEmpty()) return false;
    pixels_ = std::move(drawn);
    // Alpha is the fourth byte of each pixel; setting it to 255 keeps an opaque bitmap opaque
    // after blending.
    if (!transparent_)
        for (std::size_t i = 3; i < pixels_.pixels.size(); i += 4) pixels_.pixels[i] = 255;
    // `texture_` still shows the picture from before the drawing and must be rebuilt.
    dirty_ = true;
    return true;
}

void BitmapData::dispose() {
    if (texture_) texture_->dispose();
    texture_.reset();
    pixels_ = display::Bitmap(1, 1);
}

Rectangle Bitmap::contentBounds() const {
    return data_ ? Rectangle(0, 0, static_cast<float>(data_->width()), static_cast<float>(data_->height()))
                 : Rectangle();
}

void Bitmap::render(display::Painter& painter) {
    if (!data_) return;
    auto tex = data_->texture();
    if (!tex) return;
    const float w = static_cast<float>(data_->width()), h = static_cast<float>(data_->height());
    std::vector<display::MeshVertex> v(4);
    // Bit 0 of the corner number picks the right side, bit 1 the bottom: for 100 by 50, corner 3
    // is (100, 50) with texture coordinates (1, 1). The two triangles below share the edge between
    // corners 1 and 2.
    for (int i = 0; i < 4; ++i) {
        v[i].x = i & 1 ? w : 0;
        v[i].y = i & 2 ? h : 0;
        v[i].u = i & 1 ? 1.f : 0.f;
        v[i].v = i & 2 ? 1.f : 0.f;
    }
    static const std::vector<uint16_t> idx = {0, 1, 2, 1, 3, 2};
    painter.batchVertices(v, idx, tex.get(), smoothing_);
}

}  // namespace vector
