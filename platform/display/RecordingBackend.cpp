#include "display/RecordingBackend.h"

#include <algorithm>

namespace display {

TextureHandle RecordingBackend::createTexture(int width, int height, const uint8_t* pixels, bool) {
    const TextureHandle h = ++next_;
    textures[h] = {width, height};
    lastUpload.assign(pixels ? pixels : nullptr, pixels ? pixels + std::size_t(width) * height * 4 : nullptr);
    return h;
}

void RecordingBackend::updateTexture(TextureHandle texture, int x, int y, int width, int height,
                                     const uint8_t* pixels) {
    ++textureUpdates;
    auto it = textures.find(texture);
    if (it == textures.end() || texture != next_ || !pixels) return;
    const auto [textureWidth, textureHeight] = it->second;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > textureWidth || y + height > textureHeight) return;
    lastUpload.resize(std::size_t(textureWidth) * textureHeight * 4, 0);
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels + std::size_t(row) * width * 4, std::size_t(width) * 4,
                    lastUpload.begin() + (std::size_t(y + row) * textureWidth + x) * 4);
}

TextureHandle RecordingBackend::createTextureFromData(PixelFormat format, int width, int height,
                                                      const std::vector<std::vector<uint8_t>>& levels) {
    if (!supportsFormat(format) || levels.empty()) return 0;
    const TextureHandle h = ++next_;
    textures[h] = {width, height};
    lastUpload = levels[0];
    return h;
}

void RecordingBackend::deleteTexture(TextureHandle texture) { textures.erase(texture); }

RenderTargetHandle RecordingBackend::createRenderTarget(TextureHandle texture, int, int) {
    if (!textures.count(texture)) return 0;
    const RenderTargetHandle h = ++nextTarget_;
    targets_[h] = texture;
    return h;
}

void RecordingBackend::deleteRenderTarget(RenderTargetHandle target) { targets_.erase(target); }

void RecordingBackend::setViewport(int, int, int, int) {}

void RecordingBackend::setScissor(bool enabled, int x, int y, int width, int height) {
    scissor_ = enabled;
    scissorRect_[0] = x;
    scissorRect_[1] = y;
    scissorRect_[2] = width;
    scissorRect_[3] = height;
}

void RecordingBackend::draw(const DrawCommand& c) {
    Draw d{c.texture, c.texture2, c.blendMode, c.program, c.alphaTest, c.vertexCount, c.indexCount, c.quads, target_,
           stencil_, stencilRef_, scissor_, {scissorRect_[0], scissorRect_[1], scissorRect_[2], scissorRect_[3]},
           std::vector<GpuVertex>(c.vertices, c.vertices + c.vertexCount),
           c.indices ? std::vector<uint16_t>(c.indices, c.indices + c.indexCount) : std::vector<uint16_t>(),
           stencilClears};
    draws.push_back(std::move(d));
}

std::vector<uint8_t> RecordingBackend::readPixels(int, int, int width, int height) {
    return std::vector<uint8_t>(std::size_t(std::max(0, width)) * std::max(0, height) * 4, 0);
}

}  // namespace display
