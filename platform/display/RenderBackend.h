#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/BlendMode.h"

namespace display {

using TextureHandle = uint32_t;       // 0: no texture
using RenderTargetHandle = uint32_t;  // 0: the window's framebuffer

// One vertex as the GPU takes it: position in target space, texture coordinates
// in the root texture, premultiplied colour.
struct GpuVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// The fragment programs the renderer knows. A change of program breaks a batch.
enum class Program {
    Colored,      // vertex colour only
    Textured,     // texture × vertex colour
    ColorMatrix,  // texture through a 4×5 colour matrix (params[0..19], offsets in 0..1 units)
    Blur,         // one direction of a 9-tap gaussian: params[0..1] texel step, params[2..6] weights
    Tinted,       // texture alpha × the colour in params[0..3] (glow and shadow silhouettes)
    Overlay,      // texture (source) over a copy of the destination in the second sampler
};

enum class StencilMode {
    Off,
    Equal,      // draw where stencil == ref
    Increment,  // no colour; stencil ref-1 → ref where the mask draws
    Decrement,  // no colour; stencil ref → ref-1 where the mask draws
};

// Formats of textures uploaded as they are.
enum class PixelFormat { RGBA8888, RGB565, RGBA4444, ETC1 };

struct DrawCommand {
    const GpuVertex* vertices = nullptr;
    std::size_t vertexCount = 0;
    // Triangles by index. With `quads`, there are no indices: every four vertices
    // are a quad (0 1 2, 1 3 2), `indices` is null and `indexCount` is six a quad;
    // such a command may hold more than 65,536 vertices.
    const uint16_t* indices = nullptr;
    std::size_t indexCount = 0;
    bool quads = false;
    TextureHandle texture = 0;
    TextureHandle texture2 = 0;  // Overlay: the destination copy
    bool smoothing = true;
    BlendMode blendMode = BlendMode::Normal;
    Program program = Program::Colored;
    bool alphaTest = false;  // discard nearly transparent fragments (stencil masks)
    float params[20] = {};
};

// The narrow interface between the display list and a graphics API. The GL
// backend draws; the recording backend only remembers, so logic tests need no GPU.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // `pixels`: premultiplied RGBA rows, top row first, or null for an empty texture.
    virtual TextureHandle createTexture(int width, int height, const uint8_t* pixels, bool mipmaps) = 0;
    // Writes premultiplied RGBA rows over the region of a texture `createTexture`
    // made without mip levels (a picture uploaded a band at a time).
    virtual void updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) = 0;
    // Uploads one mip level chain in `format`; 0 when the format is not supported here.
    virtual TextureHandle createTextureFromData(PixelFormat format, int width, int height,
                                                const std::vector<std::vector<uint8_t>>& levels) = 0;
    virtual bool supportsFormat(PixelFormat format) const = 0;
    virtual void deleteTexture(TextureHandle texture) = 0;

    // A framebuffer drawing into `texture`, with a stencil buffer.
    virtual RenderTargetHandle createRenderTarget(TextureHandle texture, int width, int height) = 0;
    virtual void deleteRenderTarget(RenderTargetHandle target) = 0;
    virtual void bindRenderTarget(RenderTargetHandle target) = 0;

    virtual void setViewport(int x, int y, int width, int height) = 0;
    // Target-space (x, y) maps to clip space (x·sx + ox, y·sy + oy).
    virtual void setProjection(float sx, float sy, float ox, float oy) = 0;
    // Fills the bound target's colour (inside the scissor, when it is on).
    virtual void clear(float r, float g, float b, float a) = 0;
    // Zeroes the bound target's stencil (inside the scissor, when it is on).
    virtual void clearStencil() = 0;
    // In the bound target's pixels, bottom-left origin, as GL counts them.
    virtual void setScissor(bool enabled, int x, int y, int width, int height) = 0;
    virtual void setStencil(StencilMode mode, int ref) = 0;
    virtual void draw(const DrawCommand& command) = 0;
    // Replaces `texture` with a copy of a region of the bound target.
    virtual void copyToTexture(TextureHandle texture, int x, int y, int width, int height) = 0;
    // RGBA rows of the bound target, bottom row first, as GL reads them.
    virtual std::vector<uint8_t> readPixels(int x, int y, int width, int height) = 0;
    virtual void finish() = 0;
    // Hands the commands so far to the GPU without waiting for them.
    virtual void submit() {}
    // Forgets any GPU state the backend remembers, in case other code changed it.
    virtual void invalidateState() {}
    virtual int maxTextureSize() const = 0;
    // Bytes of pixel data in the textures alive now, as they were handed over
    // (mip levels included): what the art costs the GPU, or the memory of a
    // software rasteriser. 0 where the backend does not count.
    virtual std::size_t liveTextureBytes() const { return 0; }
    // Fills `texture` (made by `createTexture` at `width`×`height`) with the
    // pixels of the rectangle at (`x`, `y`) of that size in the picture of the
    // PNG file `png` (the whole picture, or a part such as a font's page cut
    // from an atlas), where the host decoded that file already (a web page's
    // browser decodes the boot screen's pictures on threads of its own while
    // the game starts); false, and the texture untouched, where it did not.
    virtual bool fillFromHostPicture(TextureHandle texture, const uint8_t* png, std::size_t size, int x, int y,
                                     int width, int height) {
        return false;
    }
};

}  // namespace display
