#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "display/ForwardingBackend.h"

namespace display {

// A rectangle of framebuffer pixels, bottom-left origin as GL counts them.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int top() const { return y + height; }
    bool operator==(const PixelRect&) const = default;
};

// Stands between the painter and the real backend and keeps the last frame's
// picture in an offscreen target, so that a frame draws only where it differs
// from the one before.
//
// During a frame every call is recorded, not drawn. At its end the drawing
// meant for the window is compared, piece by piece (each quad, each indexed
// mesh, each clear, with the state it is drawn in and the versions of the
// textures it reads), with the last frame's: the pieces only one of the two
// frames has, or that changed, mark their pixels as damaged. The frame is then
// drawn in order, offscreen passes whole and the window's drawing clipped to
// the damaged rectangles, into the kept picture, which is copied to the
// window. Outside the damage both frames draw the same pieces in the same
// order over the same pixels, so the kept picture already holds what a full
// drawing would. A frame without damage draws nothing at all.
//
// Where the window's back buffer still holds a frame presented before (its
// age, as the window tells it), only what changed since that frame is copied
// to it; otherwise, and after a change of size, the whole picture is.
//
// The whole frame is drawn anew after a change of size, on request, and when
// the frame reads back what it drew (a copy of the window's pixels, a read):
// then what was recorded is drawn whole at once and the rest goes straight
// through.
class KeptFrame : public ForwardingBackend {
public:
    explicit KeptFrame(std::shared_ptr<RenderBackend> target);
    ~KeptFrame() override;

    // Off, every call goes straight to the real backend and the window's own
    // framebuffer (every frame draws everything), as without this layer.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // The next frame draws everything.
    void redrawAll() { redrawAll_ = true; }

    // Starts recording a frame for a window framebuffer of the given size whose
    // back buffer holds the frame presented `backBufferAge` swaps ago (0: unknown).
    void beginFrame(int width, int height, int backBufferAge = 0);
    // Draws what changed and copies the picture to the window; false when
    // nothing changed (nothing was drawn, the window's framebuffer is as it was).
    bool endFrame();
    // What the last frame drew into the kept picture (all of it when off).
    const std::vector<PixelRect>& lastRedrawn() const { return redrawn_; }
    // What the last frame copied to the window (all of it when off).
    const std::vector<PixelRect>& lastPresented() const { return presented_; }
    // The window's back buffer was swapped to the screen.
    void swapped();
    // The window's own pixels as they are now, bottom row first (RGBA).
    std::vector<uint8_t> readWindow();

    TextureHandle createTexture(int width, int height, const uint8_t* pixels, bool mipmaps) override;
    void updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) override;
    bool fillFromHostPicture(TextureHandle texture, const uint8_t* png, std::size_t size, int x, int y, int width,
                             int height) override;
    TextureHandle createTextureFromData(PixelFormat format, int width, int height,
                                        const std::vector<std::vector<uint8_t>>& levels) override;
    void deleteTexture(TextureHandle texture) override;
    RenderTargetHandle createRenderTarget(TextureHandle texture, int width, int height) override;
    void deleteRenderTarget(RenderTargetHandle target) override;
    void bindRenderTarget(RenderTargetHandle target) override;
    void setViewport(int x, int y, int width, int height) override;
    void setProjection(float sx, float sy, float ox, float oy) override;
    void clear(float r, float g, float b, float a) override;
    void clearStencil() override;
    void setScissor(bool enabled, int x, int y, int width, int height) override;
    void setStencil(StencilMode mode, int ref) override;
    void draw(const DrawCommand& command) override;
    void copyToTexture(TextureHandle texture, int x, int y, int width, int height) override;
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) override;
    void submit() override;

private:
    enum class Op : uint8_t { Bind, Viewport, Projection, Clear, ClearStencil, Scissor, Stencil, Draw, Copy, Submit };
    struct Command {
        explicit Command(Op o) : op(o) {}
        Op op;
        int i[5] = {};
        float f[4] = {};
        DrawCommand draw;              // Draw: pointers resolved at drawing time
        std::size_t vertexOffset = 0;  // into vertices_
        std::size_t indexOffset = 0;   // into indices_
        PixelRect bounds;              // the window's pixels it touches (window commands)
    };
    // One piece of the window's drawing and the pixels it covers.
    struct Piece {
        uint64_t hash;
        PixelRect bounds;
    };

    // Draws the recorded commands, the window's ones clipped to `areas`.
    void replay(const std::vector<PixelRect>& areas);
    // Draws what is recorded whole and lets the rest of the frame go straight through.
    void goImmediate();
    // The damaged rectangles between the last frame's pieces and this one's.
    std::vector<PixelRect> damage() const;
    // Copies the kept picture to the window: what changed since the back
    // buffer's frame where its age is known, else all of it.
    void present();
    // Deletes what the painter let go of while the frame was recorded.
    void deleteDeferred();
    void bump(TextureHandle texture);
    uint64_t version(TextureHandle texture) const;
    // The recorded state (viewport, projection, scissor, stencil).
    uint64_t windowState() const;
    uint64_t drawKey(const DrawCommand& command) const;
    // The bound offscreen target's contents now that `what` was drawn into it:
    // what it held with `what` over it, or `what` alone when that covers it all.
    void drewOffscreen(uint64_t what, bool coversAll);
    // One piece of the window's drawing for a recorded command, where it shows.
    void addPiece(Command& command, uint64_t hash, const PixelRect& bounds);
    PixelRect toPixels(float minX, float minY, float maxX, float maxY) const;
    PixelRect clipped(PixelRect r) const;
    PixelRect full() const { return {0, 0, width_, height_}; }
    void ensurePicture();
    void dropPicture();
    bool recording() const { return recording_ && !immediate_; }
    RenderTargetHandle mapped(RenderTargetHandle target) const { return target == 0 && enabled_ && picture_ ? picture_ : target; }

    bool enabled_ = true;
    bool redrawAll_ = true;
    bool recording_ = false;
    bool immediate_ = false;  // this frame went straight through after a read
    int width_ = 0, height_ = 0;
    TextureHandle pictureTexture_ = 0;
    RenderTargetHandle picture_ = 0;

    std::vector<Command> commands_;
    std::vector<GpuVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Piece> pieces_, lastPieces_;
    bool lastValid_ = false;
    std::vector<PixelRect> redrawn_;
    std::vector<PixelRect> presented_;
    int backBufferAge_ = 0;
    // What the kept picture changed in since the last swap, and before that
    // between swaps, newest first (a few swaps' worth).
    std::vector<PixelRect> sinceSwap_;
    std::vector<std::vector<PixelRect>> swaps_;
    std::vector<TextureHandle> deferredTextures_;
    std::vector<RenderTargetHandle> deferredTargets_;

    // The state as recorded so far.
    RenderTargetHandle bound_ = 0;
    int viewport_[4] = {};
    float projection_[4] = {1, 1, 0, 0};
    bool scissorOn_ = false;
    int scissor_[4] = {};
    StencilMode stencil_ = StencilMode::Off;
    int stencilRef_ = 0;

    // A texture's version stands for its contents: a new one with each upload
    // and copy; for an offscreen target, a hash of what was drawn into it.
    std::unordered_map<TextureHandle, uint64_t> versions_;
    std::unordered_map<RenderTargetHandle, TextureHandle> targetTextures_;
    uint64_t nextVersion_ = 0;
};

}  // namespace display
