#pragma once

#include <memory>
#include <utility>

#include "display/RenderBackend.h"

namespace display {

// A backend that hands every call on to another one: the base of layers that
// change a few calls on their way to the real backend and leave the rest.
class ForwardingBackend : public RenderBackend {
public:
    explicit ForwardingBackend(std::shared_ptr<RenderBackend> target) : target_(std::move(target)) {}

    TextureHandle createTexture(int width, int height, const uint8_t* pixels, bool mipmaps) override {
        return target_->createTexture(width, height, pixels, mipmaps);
    }
    void updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) override {
        target_->updateTexture(texture, x, y, width, height, pixels);
    }
    TextureHandle createTextureFromData(PixelFormat format, int width, int height,
                                        const std::vector<std::vector<uint8_t>>& levels) override {
        return target_->createTextureFromData(format, width, height, levels);
    }
    bool supportsFormat(PixelFormat format) const override { return target_->supportsFormat(format); }
    void deleteTexture(TextureHandle texture) override { target_->deleteTexture(texture); }
    RenderTargetHandle createRenderTarget(TextureHandle texture, int width, int height) override {
        return target_->createRenderTarget(texture, width, height);
    }
    void deleteRenderTarget(RenderTargetHandle target) override { target_->deleteRenderTarget(target); }
    void bindRenderTarget(RenderTargetHandle target) override { target_->bindRenderTarget(target); }
    void setViewport(int x, int y, int width, int height) override { target_->setViewport(x, y, width, height); }
    void setProjection(float sx, float sy, float ox, float oy) override { target_->setProjection(sx, sy, ox, oy); }
    void clear(float r, float g, float b, float a) override { target_->clear(r, g, b, a); }
    void clearStencil() override { target_->clearStencil(); }
    void setScissor(bool enabled, int x, int y, int width, int height) override {
        target_->setScissor(enabled, x, y, width, height);
    }
    void setStencil(StencilMode mode, int ref) override { target_->setStencil(mode, ref); }
    void draw(const DrawCommand& command) override { target_->draw(command); }
    void copyToTexture(TextureHandle texture, int x, int y, int width, int height) override {
        target_->copyToTexture(texture, x, y, width, height);
    }
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) override {
        return target_->readPixels(x, y, width, height);
    }
    void finish() override { target_->finish(); }
    void submit() override { target_->submit(); }
    void invalidateState() override { target_->invalidateState(); }
    int maxTextureSize() const override { return target_->maxTextureSize(); }
    std::size_t liveTextureBytes() const override { return target_->liveTextureBytes(); }
    bool fillFromHostPicture(TextureHandle texture, const uint8_t* png, std::size_t size, int x, int y, int width,
                             int height) override {
        return target_->fillFromHostPicture(texture, png, size, x, y, width, height);
    }

protected:
    std::shared_ptr<RenderBackend> target_;
};

}  // namespace display
