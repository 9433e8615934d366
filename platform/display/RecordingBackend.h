#pragma once

#include <map>
#include <vector>

#include "display/RenderBackend.h"

namespace display {

// A backend without a GPU: it hands out handles and remembers every draw, so
// tests can check batching, masks and clips without a context.
class RecordingBackend : public RenderBackend {
public:
    struct Draw {
        TextureHandle texture;
        TextureHandle texture2;
        BlendMode blendMode;
        Program program;
        bool alphaTest;
        std::size_t vertexCount;
        std::size_t indexCount;
        bool quads;
        RenderTargetHandle target;
        StencilMode stencil;
        int stencilRef;
        bool scissor;
        int scissorRect[4];
        std::vector<GpuVertex> vertices;  // a copy, for checks of positions and colours
        std::vector<uint16_t> indices;    // a copy; empty for quads
        int stencilClearsBefore;          // stencil clears so far in this recording
    };

    TextureHandle createTexture(int width, int height, const uint8_t* pixels, bool mipmaps) override;
    // Writes the rows into `lastUpload` when it is that texture's (an empty
    // texture's upload is kept as zeros then).
    void updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) override;
    TextureHandle createTextureFromData(PixelFormat format, int width, int height,
                                        const std::vector<std::vector<uint8_t>>& levels) override;
    bool supportsFormat(PixelFormat format) const override { return format != PixelFormat::ETC1; }
    void deleteTexture(TextureHandle texture) override;
    RenderTargetHandle createRenderTarget(TextureHandle texture, int width, int height) override;
    void deleteRenderTarget(RenderTargetHandle target) override;
    void bindRenderTarget(RenderTargetHandle target) override { target_ = target; }
    void setViewport(int x, int y, int width, int height) override;
    void setProjection(float sx, float sy, float ox, float oy) override {}
    void clear(float r, float g, float b, float a) override { ++clears; }
    void clearStencil() override {
        ++stencilClears;
        if (scissor_) ++scissoredStencilClears;
    }
    void setScissor(bool enabled, int x, int y, int width, int height) override;
    void setStencil(StencilMode mode, int ref) override {
        stencil_ = mode;
        stencilRef_ = ref;
    }
    void draw(const DrawCommand& command) override;
    void copyToTexture(TextureHandle texture, int x, int y, int width, int height) override { ++copies; }
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) override;
    void finish() override {}
    void submit() override { ++submits; }
    int maxTextureSize() const override { return 4096; }

    std::vector<Draw> draws;
    int clears = 0;
    int stencilClears = 0;
    int scissoredStencilClears = 0;  // clears that a scissor limited
    int copies = 0;
    int submits = 0;
    // Live textures: handle → (width, height); uploaded pixel data of the last texture.
    std::map<TextureHandle, std::pair<int, int>> textures;
    std::vector<uint8_t> lastUpload;
    // Calls of `updateTexture` so far.
    int textureUpdates = 0;
    int liveRenderTargets() const { return static_cast<int>(targets_.size()); }
    void reset() { draws.clear(); clears = stencilClears = scissoredStencilClears = copies = submits = 0; }

private:
    TextureHandle next_ = 0;
    RenderTargetHandle nextTarget_ = 0;
    std::map<RenderTargetHandle, TextureHandle> targets_;
    RenderTargetHandle target_ = 0;
    StencilMode stencil_ = StencilMode::Off;
    int stencilRef_ = 0;
    bool scissor_ = false;
    int scissorRect_[4] = {};
};

}  // namespace display
