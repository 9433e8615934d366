#include "display/RenderTexture.h"

#include <cmath>

#include "display/DisplayObject.h"
#include "display/Painter.h"

namespace display {

RenderTexture::RenderTexture(const std::shared_ptr<Painter>& painter, int width, int height, float scale)
    : ConcreteTexture(std::max(1, static_cast<int>(std::ceil(width * (scale > 0 ? scale : 1)))),
                      std::max(1, static_cast<int>(std::ceil(height * (scale > 0 ? scale : 1)))), scale),
      painter_(painter) {
    if (painter) prepare(painter->backend());
}

RenderTexture::~RenderTexture() { dispose(); }

bool RenderTexture::prepare(const std::shared_ptr<RenderBackend>& backend) {
    if (disposed() || !backend) return false;
    if (framebuffer_ && currentHandle()) return true;
    const TextureHandle tex = handle(backend);
    if (!tex) return false;
    framebuffer_ = backend->createRenderTarget(tex, pixelWidth(), pixelHeight());
    return framebuffer_ != 0;
}

void RenderTexture::draw(DisplayObject& object, std::optional<Matrix> matrix, float alpha) {
    contentChanged();
    if (auto painter = painter_.lock()) painter->drawToTexture(*this, object, matrix ? &*matrix : nullptr, alpha);
}

void RenderTexture::clear(uint32_t argb) {
    contentChanged();
    if (auto painter = painter_.lock()) painter->clearTexture(*this, argb);
}

Bitmap RenderTexture::toBitmap() {
    if (auto painter = painter_.lock()) return painter->readTexture(*this);
    return {};
}

void RenderTexture::dispose() {
    if (disposed()) return;
    if (framebuffer_) {
        if (auto painter = painter_.lock()) painter->backend()->deleteRenderTarget(framebuffer_);
        framebuffer_ = 0;
    }
    ConcreteTexture::dispose();
}

}  // namespace display
