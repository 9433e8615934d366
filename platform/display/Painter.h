#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "display/BlendMode.h"
#include "display/Bitmap.h"
#include "display/Matrix.h"
#include "display/Rectangle.h"
#include "display/RenderBackend.h"

namespace display {

class DisplayObject;
class Mesh;
class RenderTexture;

// A framebuffer's RGBA rows, premultiplied, as a bitmap (top row first, straight alpha).
Bitmap framebufferBitmap(std::vector<uint8_t> rows, int width, int height, bool bottomFirst);

// A growing array of plain values that does not initialise what it adds (the
// batch writes every element right away).
template <class T>
class BatchBuffer {
public:
    T* data() { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    // Room for `n` more elements, counted as used; the pointer to the first.
    T* append(std::size_t n) {
        if (size_ + n > capacity_) {
            std::size_t cap = capacity_ ? capacity_ * 2 : 4096;
            while (cap < size_ + n) cap *= 2;
            std::unique_ptr<T[]> bigger(new T[cap]);
            std::copy(data_.get(), data_.get() + size_, bigger.get());
            data_ = std::move(bigger);
            capacity_ = cap;
        }
        T* at = data_.get() + size_;
        size_ += n;
        return at;
    }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

// What one frame cost.
struct RenderStats {
    int drawCalls = 0;  // every draw the backend received (batches, masks, filter passes)
    int batches = 0;    // flushes of the mesh batch
    int vertices = 0;   // vertices sent to the GPU
};

// An offscreen target the painter lends to filters and blend passes.
struct TemporaryTarget {
    TextureHandle texture = 0;
    RenderTargetHandle framebuffer = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// Walks the display tree and turns it into as few draw calls as it can: the
// vertices of every mesh, in drawing order, go into one batch that is sent only
// when the texture, blend mode, program, mask or clip changes or the batch is full.
class Painter {
public:
    explicit Painter(std::shared_ptr<RenderBackend> backend);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    const std::shared_ptr<RenderBackend>& backend() const { return backend_; }

    // Starts a frame on the window's framebuffer: the stage's `stageWidth` × `stageHeight`
    // points fill `viewPort` (pixels, top-left origin) of a framebuffer of the given size.
    void beginFrame(int framebufferWidth, int framebufferHeight, const Rectangle& viewPort, float stageWidth,
                    float stageHeight, uint32_t clearArgb);
    void endFrame();
    const RenderStats& stats() const { return stats_; }
    // Statistics of the last finished frame.
    const RenderStats& lastFrameStats() const { return lastStats_; }

    // Draws `object` with its transformation, alpha, blend mode, mask and filter.
    void renderObject(DisplayObject& object);
    // Adds a mesh's triangles to the batch, in the current state.
    void batchMesh(const Mesh& mesh);
    // Adds raw vertices (already in the mesh's local space) with a texture (may be null).
    void batchVertices(const std::vector<struct MeshVertex>& vertices, const std::vector<uint16_t>& indices,
                       const class Texture* texture, bool smoothing);
    // The same for vertices that are quads of four, each drawn as the triangles
    // 0 1 2 and 1 3 2 (images, quads, nine-slices, text): no indices to read.
    void batchQuads(const std::vector<struct MeshVertex>& vertices, const class Texture* texture, bool smoothing);
    // One rectangle of one colour with the whole texture on it: the four vertices
    // come from its corners, with nothing else to read.
    void batchRect(const struct MeshRect& rect, const class Texture* texture, bool smoothing);
    void flush();

    // Clips to a rectangle in the current object's space; false when nothing stays visible.
    // Every push needs its pop.
    bool pushClipRect(const Rectangle& localRect);
    void popClipRect();

    // Draws `object` into a render texture; `matrix` replaces the object's own
    // transformation (null: use it, as seen from its parent).
    void drawToTexture(RenderTexture& target, DisplayObject& object, const Matrix* matrix, float alpha);
    void clearTexture(RenderTexture& target, uint32_t argb);
    // The pixels of the window's framebuffer (top row first, straight alpha).
    Bitmap readScreen();
    // The pixels of a render texture.
    Bitmap readTexture(RenderTexture& texture);

    // Stencil masks for other trees: `drawMask` draws the mask's shapes (through the
    // painter, in the current state); only what lies inside (outside, when inverted)
    // is drawn until popMask, which needs the same drawing.
    void pushMask(const std::function<void()>& drawMask, bool inverted = false);
    void popMask(const std::function<void()>& drawMask);

    // Draws another tree's node: concatenates `m`, multiplies alpha, sets the blend
    // mode (Auto keeps the current one) until the matching popState.
    void pushState(const Matrix& m, float alpha, BlendMode blend = BlendMode::Auto);
    void popState();

    // --- for filters and blend passes --------------------------------------------------
    const Matrix& modelviewMatrix() const { return state_.mv; }
    void setModelviewMatrix(const Matrix& m) { state_.mv = m; }
    float alpha() const { return state_.alpha; }
    BlendMode blendMode() const;
    // Points to pixels of the current target.
    float targetScale() const;
    TemporaryTarget acquireTarget(int pixelWidth, int pixelHeight);
    void releaseTarget(const TemporaryTarget& target);
    // Makes `target` current; `area` (target points of the outer target) maps onto it.
    // Inside, drawing starts opaque with normal blending; endTarget restores the state.
    void beginTarget(const TemporaryTarget& target, const Rectangle& area, bool clear = true);
    void endTarget();
    // Draws a textured rectangle in the current target's points with a program.
    void drawTexturedRect(TextureHandle texture, const Rectangle& rect, Program program, const float* params,
                          BlendMode blend, float alpha, TextureHandle texture2 = 0, const Rectangle* uv = nullptr);
    // Bounds of `object`'s content in the current target's points (with the current modelview).
    Rectangle targetBounds(DisplayObject& object);
    // Draws the object's content without its own transformation, mask or filter.
    void renderContent(DisplayObject& object);
    // The visible area of the current target, in its points.
    Rectangle targetArea() const;
    // `area` (the current target's points) widened to whole pixels of the
    // target, and its size in pixels, at least 1 × 1: the place and size of an
    // offscreen picture of it.
    struct PixelArea {
        Rectangle bounds;
        int pixelWidth = 1, pixelHeight = 1;
    };
    PixelArea pixelArea(const Rectangle& area) const;

    // A signature of what drawing `object`'s content (as renderContent does,
    // into a target of its own) sends: every vertex, texture, blend and
    // sampling, taken without drawing anything. It leaves out the modelview's
    // translation, so content that only moved signs the same. 0 when the
    // content holds what is not signed this way (a clip, a mask, a filter, a
    // pass of its own): then it must be drawn anew each time.
    uint64_t contentSignature(DisplayObject& object);

    // A picture that lasts from frame to frame (a filter's kept picture). It
    // is drawn into `target`, then settled: copied into `picture`, a plain
    // texture that is never drawn into, and the target let go. Some drivers
    // make every draw that samples a texture once drawn into wait until the
    // GPU has finished all the drawing before it, so a kept picture shown from
    // its target would cost each frame a wait for the frame so far. It goes at
    // the end of a frame that does not ask for it.
    struct KeptTarget {
        TemporaryTarget target;   // while it is drawn
        TemporaryTarget picture;  // its settled copy (no framebuffer)
        const Painter* owner = nullptr;
        uint64_t frame = 0;
        // What shows the picture: its copy, or the target where no copy could be made.
        const TemporaryTarget& shown() const { return picture.texture ? picture : target; }
    };
    // `kept` when it is this painter's and of that size, else a new one (or
    // null when none can be made), with a target to draw its picture into;
    // either is kept through this frame.
    std::shared_ptr<KeptTarget> keepTarget(const std::shared_ptr<KeptTarget>& kept, int pixelWidth, int pixelHeight);
    // Copies what was drawn into `kept`'s target into its picture and lets the
    // target go (the target stays, and is shown, where no copy can be made).
    void settleKept(KeptTarget& kept);
    // Whether `kept` still holds its picture on this painter; if so it is kept through this frame.
    bool stillKept(const std::shared_ptr<KeptTarget>& kept);

private:
    struct State {
        Matrix mv;
        float alpha = 1;
        BlendMode blend = BlendMode::Normal;
    };
    struct BatchKey {
        TextureHandle texture = 0;
        bool smoothing = true;
        BlendMode blend = BlendMode::Normal;
        Program program = Program::Colored;
        bool alphaTest = false;
        bool operator==(const BatchKey& o) const {
            return texture == o.texture && smoothing == o.smoothing && blend == o.blend && program == o.program &&
                   alphaTest == o.alphaTest;
        }
    };
    struct Target {
        RenderTargetHandle framebuffer = 0;
        int pixelWidth = 0, pixelHeight = 0;  // the framebuffer
        Rectangle viewport;                   // pixels, top-left origin
        Rectangle area;                       // the points shown in the viewport
        bool flipped = false;                 // offscreen: rows top first
        std::vector<Rectangle> clips;         // in points
        int stencilDepth = 0;
        bool stencilCleared = false;          // zeroed since the target began
        State saved;                          // the painter's state before the target began
    };

    void applyTarget();
    void applyScissor();
    void drawStencil(const std::function<void()>& drawMask, StencilMode mode, int ref);
    void renderOverlay(DisplayObject& object);
    void draw(const DrawCommand& command);

    std::shared_ptr<RenderBackend> backend_;
    State state_;
    std::vector<Target> targets_;
    BatchKey key_;
    BatchBuffer<GpuVertex> vertices_;
    BatchBuffer<uint16_t> indices_;
    bool quadsOnly_ = true;  // the batch holds only quads and no indices
    // A colour 0xRRGGBB at alpha `k`, premultiplied into the bytes a vertex carries.
    struct Rgba8 {
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    static Rgba8 premultiplied(uint32_t rgb, float k);
    // The last rectangle's colour and alpha, and their bytes.
    struct RectColor {
        uint32_t color = 0;
        float k = -1;
        Rgba8 bytes;
    } rectColor_;

    // Readies the batch for `n` more vertices with `texture` (null: colour only),
    // flushing it on a change of state or when full; false when the texture
    // cannot draw.
    bool prepareBatch(const class Texture* texture, bool smoothing, std::size_t n, bool quads);
    // Adds vertices in the current state; `indices` null when they are quads.
    void append(const std::vector<struct MeshVertex>& vertices, const std::vector<uint16_t>* indices,
                const class Texture* texture, bool smoothing);
    // While a content's signature is taken: batches are hashed, not drawn.
    struct Signing {
        uint64_t hash = 0;
        bool signable = true;
    };
    Signing* signing_ = nullptr;
    void sign(const void* bytes, std::size_t size);
    void sign(uint64_t value);
    // Gives back the kept targets this frame did not ask for (`all`: every one).
    void releaseKeptTargets(bool all);
    // Deletes `target`'s framebuffer and texture.
    void destroyTarget(const TemporaryTarget& target);
    // Lets go of `kept`'s target and picture.
    void dropKept(KeptTarget& kept);
    std::vector<std::shared_ptr<KeptTarget>> kept_;
    uint64_t frame_ = 0;
    bool drawingMask_ = false;
    RenderStats stats_;
    RenderStats lastStats_;
    std::vector<TemporaryTarget> pool_;
    std::vector<State> stateStack_;
};

}  // namespace display
