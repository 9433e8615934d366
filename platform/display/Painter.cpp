/*
 * Turns display objects into batched backend draws. `renderObject` carries matrix, alpha and blend
 * mode down in `state_`, meshes add transformed, premultiplied vertices to one pending batch, and
 * `flush` hands it over when its key changes or it is full. The stack `targets_` says where
 * drawing goes, with clips and stencil depth, and `applyTarget` sends its top entry to the
 * backend. Code that changes target, clip or stencil must flush first, or the pending batch would
 * be drawn under the new settings. While `signing_` is set, the same path hashes vertices instead
 * of drawing them.
 */
#include "display/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "display/DisplayObject.h"
#include "display/FragmentFilter.h"
#include "display/Mesh.h"
#include "display/QuadIndices.h"
#include "display/RenderTexture.h"
#include "runtime/Diagnostics.h"

namespace display {

namespace {
// Bound for batches with written indices: `append` adds the batch's base vertex to each mesh index
// in 16 bits, so the sum must not pass 65535.
constexpr std::size_t kMaxBatchVertices = 65535;
// Quads need no indices, so a batch of them is bound only by its size: up to
// 16,384 quads, what the backend's 16-bit quad indices reach in one draw. The
// frame's work goes to the GPU whole, at its end: handing it over in pieces
// (a flush every so many vertices) makes a software rasteriser close and
// start a scene per piece, which costs more than it overlaps.
constexpr std::size_t kMaxQuadBatchVertices = 65536;
// Releasing one target more than this destroys the one that has been in the pool longest.
constexpr std::size_t kMaxPooledTargets = 8;

// Auto means "as the parent"; where no ancestor chose a mode, that comes to Normal.
BlendMode resolved(BlendMode mode) { return mode == BlendMode::Auto ? BlendMode::Normal : mode; }
}  // namespace

Painter::Painter(std::shared_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

Painter::~Painter() {
    // Kept targets go back into the pool here, so this has to come before the loop that destroys
    // the pool. It also clears their `owner`, which tells anyone still holding one that it is
    // gone.
    releaseKeptTargets(true);
    for (const auto& t : pool_) destroyTarget(t);
}

BlendMode Painter::blendMode() const { return resolved(state_.blend); }

void Painter::beginFrame(int fbWidth, int fbHeight, const Rectangle& viewPort, float stageWidth, float stageHeight,
                         uint32_t clearArgb) {
    stats_ = RenderStats();
    ++frame_;
    targets_.clear();
    Target screen;
    screen.framebuffer = 0;
    screen.pixelWidth = fbWidth;
    screen.pixelHeight = fbHeight;
    screen.viewport = viewPort;
    // A stage side of zero or less becomes 1, because the projection, scissor and scale all divide
    // by the area's size.
    screen.area = Rectangle(0, 0, stageWidth > 0 ? stageWidth : 1, stageHeight > 0 ? stageHeight : 1);
    targets_.push_back(screen);
    state_ = State();
    stateStack_.clear();
    backend_->invalidateState();
    applyTarget();
    backend_->setScissor(false, 0, 0, 0, 0);
    backend_->setStencil(StencilMode::Off, 0);
    // The stage's colour fills the viewport; around a smaller viewport, black.
    const float a = ((clearArgb >> 24) & 255) / 255.f;
    // The framebuffer holds premultiplied colour, so the channels are scaled by alpha: 0x80FF0000
    // clears to red 0.502 with alpha 0.502.
    const float r = ((clearArgb >> 16) & 255) / 255.f * a, g = ((clearArgb >> 8) & 255) / 255.f * a,
                b = (clearArgb & 255) / 255.f * a;
    if (viewPort.x != 0 || viewPort.y != 0 || viewPort.width != fbWidth || viewPort.height != fbHeight) {
        backend_->clear(0, 0, 0, 1);
        // This clip limits the second clear to the viewport. It stays at the bottom of the stack
        // for the frame, so later clips are cut to the stage and drawing cannot spill onto the
        // black border.
        targets_.back().clips.push_back(screen.area);
        applyScissor();
    }
    backend_->clear(r, g, b, a);
}

void Painter::endFrame() {
    // The last batch may still sample a kept target's texture, so it is drawn before those targets
    // are released.
    flush();
    releaseKeptTargets(false);
    lastStats_ = stats_;
}

void Painter::releaseKeptTargets(bool all) {
    // A kept target goes when its frame has passed or when only the painter still holds it.
    std::erase_if(kept_, [&](const std::shared_ptr<KeptTarget>& kept) {
        // `kept_` itself accounts for one use, so a count above 1 means that somebody outside
        // still holds the target.
        if (!all && kept->frame == frame_ && kept.use_count() > 1) return false;
        dropKept(*kept);
        return true;
    });
}

// The render target returns to the pool for others to use, while the picture, a plain texture with
// no framebuffer, is deleted. Clearing `owner` makes `stillKept` fail for anyone who still holds
// the pointer.
void Painter::dropKept(KeptTarget& kept) {
    releaseTarget(kept.target);
    if (kept.picture.texture) backend_->deleteTexture(kept.picture.texture);
    kept.target = TemporaryTarget();
    kept.picture = TemporaryTarget();
    kept.owner = nullptr;
}

// Gives a target of pw by ph pixels to draw into, reusing `kept` when it is still valid and of
// that size. Returns null when the backend cannot make one, so callers need another way to draw.
std::shared_ptr<Painter::KeptTarget> Painter::keepTarget(const std::shared_ptr<KeptTarget>& kept, int pw, int ph) {
    if (stillKept(kept) && kept->shown().pixelWidth == pw && kept->shown().pixelHeight == ph) {
        if (kept->target.framebuffer) return kept;
        // `settleKept` gave up the framebuffer and left only the picture, so drawing again needs a
        // new target. The picture stays until the next settling.
        kept->target = acquireTarget(pw, ph);
        if (kept->target.framebuffer) return kept;
        releaseTarget(kept->target);
        kept->target = TemporaryTarget();
        return nullptr;
    }
    // Wrong size or no longer valid: it is dropped at once rather than at the frame's end, but
    // only if it belongs to this painter, since its handles mean nothing to another one.
    if (kept && kept->owner == this) {
        dropKept(*kept);
        std::erase(kept_, kept);
    }
    auto made = std::make_shared<KeptTarget>();
    made->target = acquireTarget(pw, ph);
    if (!made->target.framebuffer) {
        releaseTarget(made->target);
        return nullptr;
    }
    made->owner = this;
    made->frame = frame_;
    kept_.push_back(made);
    return made;
}

// Moves a finished drawing from its render target into a plain texture and gives the render target
// up. Call it once the drawing is complete; a target that is already settled is left alone.
void Painter::settleKept(KeptTarget& kept) {
    if (kept.owner != this || !kept.target.framebuffer) return;
    flush();
    const int pw = kept.target.pixelWidth, ph = kept.target.pixelHeight;
    if (kept.picture.texture && (kept.picture.pixelWidth != pw || kept.picture.pixelHeight != ph)) {
        backend_->deleteTexture(kept.picture.texture);
        kept.picture = TemporaryTarget();
    }
    if (!kept.picture.texture) {
        const TextureHandle made = backend_->createTexture(pw, ph, nullptr, false);
        if (!made) return;  // the target stays, and is shown
        kept.picture = TemporaryTarget{made, 0, pw, ph};
    }
    // The copy reads from the bound framebuffer, so the kept target is bound for it and
    // `applyTarget` then restores the current one.
    backend_->bindRenderTarget(kept.target.framebuffer);
    backend_->copyToTexture(kept.picture.texture, 0, 0, pw, ph);
    applyTarget();
    // The target is made anew for the next drawing: between drawings only the copy takes memory.
    destroyTarget(kept.target);
    kept.target = TemporaryTarget();
}

// Asking also marks the target as used in this frame, which is what lets it survive
// `releaseKeptTargets` in `endFrame`. One that nobody asks for during a frame is dropped at that
// frame's end.
bool Painter::stillKept(const std::shared_ptr<KeptTarget>& kept) {
    if (!kept || kept->owner != this || !kept->shown().texture) return false;
    kept->frame = frame_;
    return true;
}

namespace {
// The running hash takes part in each step, so the order of the values counts as well as the
// values.
uint64_t mixed(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}
}  // namespace

void Painter::sign(uint64_t value) { signing_->hash = mixed(signing_->hash, value); }

// Hashes eight bytes at a time, using `memcpy` because the data need not be aligned. The tail
// starts from the size, so data of different lengths gets different input: 20 bytes make two
// words, then 20 shifted left by 32 bits with the last four bytes below it.
void Painter::sign(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint64_t h = signing_->hash;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        h = mixed(h, v);
    }
    uint64_t tail = size;
    for (; i < size; ++i) tail = (tail << 8) | p[i];
    signing_->hash = mixed(h, tail);
}

// Hashes what `object` would draw, so that equal signatures can stand for equal pictures. Returns
// 0 when there is no signature: during another signing, or when the content uses clips, masks,
// filters, overlay or textured passes, which are not hashed.
uint64_t Painter::contentSignature(DisplayObject& object) {
    if (signing_) return 0;
    // Must run before `signing_` is set: from then on `flush` discards the batch, and geometry
    // already waiting would be lost.
    flush();
    Signing signing;
    const State saved = state_;
    signing_ = &signing;
    // As inside a target of its own (beginTarget), and wherever it is placed.
    state_.mv.tx = 0;
    state_.mv.ty = 0;
    state_.alpha = 1;
    state_.blend = BlendMode::Normal;
    float scale = targetScale();
    uint32_t scaleBits;
    std::memcpy(&scaleBits, &scale, 4);
    // The pixel scale is part of the signature, because the same content at another scale needs
    // another picture.
    sign(scaleBits);
    object.render(*this);
    // Flushed while `signing_` is still set, so the vertices added for hashing are thrown away and
    // not drawn.
    flush();
    signing_ = nullptr;
    state_ = saved;
    if (!signing.signable) return 0;
    // A real hash of 0 becomes 1, since 0 is the answer for "no signature".
    return signing.hash ? signing.hash : 1;
}

// Pixels per unit of the current target's area, measured across its width: a viewport 1600 pixels
// wide over an area of 800 gives 2. It is 1 when there is no target.
float Painter::targetScale() const {
    if (targets_.empty()) return 1;
    const Target& t = targets_.back();
    return t.area.width > 0 ? t.viewport.width / t.area.width : 1;
}

Rectangle Painter::targetArea() const { return targets_.empty() ? Rectangle() : targets_.back().area; }

// Grows an area outward to whole pixels, so a texture of that size maps one to one. At scale 2, x
// 10.3 and width 5 become 10 to 15.5, which is 11 pixels. An empty area still gets one pixel each
// way.
Painter::PixelArea Painter::pixelArea(const Rectangle& area) const {
    const float scale = targetScale();
    const float x0 = std::floor(area.x * scale) / scale, y0 = std::floor(area.y * scale) / scale;
    const float x1 = std::ceil(area.right() * scale) / scale, y1 = std::ceil(area.bottom() * scale) / scale;
    PixelArea out;
    out.bounds = Rectangle(x0, y0, x1 - x0, y1 - y0);
    out.pixelWidth = std::max(1, static_cast<int>(std::lround(out.bounds.width * scale)));
    out.pixelHeight = std::max(1, static_cast<int>(std::lround(out.bounds.height * scale)));
    return out;
}

// Sends the top target's framebuffer, viewport, projection, clip and stencil test to the backend.
// It needs at least one target, and must follow every change of the stack's top, as well as any
// direct binding of another framebuffer.
void Painter::applyTarget() {
    const Target& t = targets_.back();
    backend_->bindRenderTarget(t.framebuffer);
    const int vx = static_cast<int>(std::lround(t.viewport.x));
    const int vw = static_cast<int>(std::lround(t.viewport.width));
    const int vh = static_cast<int>(std::lround(t.viewport.height));
    // The backend counts rows from the bottom and the viewport from the top: in a framebuffer 600
    // high, a viewport at y 20 and 500 high starts at row 80. Flipped targets store their top row
    // first and need no conversion.
    const int vy = t.flipped ? static_cast<int>(std::lround(t.viewport.y))
                             : t.pixelHeight - static_cast<int>(std::lround(t.viewport.y)) - vh;
    backend_->setViewport(vx, vy, vw, vh);
    const Rectangle& a = t.area;
    // Maps the area onto -1 to 1: with x 0 and width 800, `sx` is 0.0025 and `ox` is -1, so 800
    // lands on 1. The y axis points down on screen and is mirrored for flipped targets.
    const float sx = 2 / a.width, ox = -1 - a.x * sx;
    if (t.flipped)
        backend_->setProjection(sx, 2 / a.height, ox, -1 - a.y * 2 / a.height);
    else
        backend_->setProjection(sx, -2 / a.height, ox, 1 + a.y * 2 / a.height);
    applyScissor();
    backend_->setStencil(t.stencilDepth > 0 ? StencilMode::Equal : StencilMode::Off, t.stencilDepth);
}

void Painter::applyScissor() {
    const Target& t = targets_.back();
    if (t.clips.empty()) {
        backend_->setScissor(false, 0, 0, 0, 0);
        return;
    }
    // Only the top clip is needed, because `pushClipRect` has already cut it to the ones below.
    const Rectangle& c = t.clips.back();
    const float kx = t.viewport.width / t.area.width, ky = t.viewport.height / t.area.height;
    // Edges are rounded outward so that partly covered pixels stay visible. The 0.001 absorbs
    // float error: a right edge computed as 100.0004 would otherwise round up to 101 and show an
    // extra column.
    const float x0 = std::floor(t.viewport.x + (c.x - t.area.x) * kx + 0.001f);
    const float y0 = std::floor(t.viewport.y + (c.y - t.area.y) * ky + 0.001f);
    const float x1 = std::ceil(t.viewport.x + (c.right() - t.area.x) * kx - 0.001f);
    const float y1 = std::ceil(t.viewport.y + (c.bottom() - t.area.y) * ky - 0.001f);
    const int w = std::max(0, static_cast<int>(x1 - x0)), h = std::max(0, static_cast<int>(y1 - y0));
    const int glY = t.flipped ? static_cast<int>(y0) : t.pixelHeight - static_cast<int>(y0) - h;
    backend_->setScissor(true, static_cast<int>(x0), glY, w, h);
}

void Painter::draw(const DrawCommand& command) {
    backend_->draw(command);
    ++stats_.drawCalls;
    stats_.vertices += static_cast<int>(command.vertexCount);
}

// Draws the pending batch with the key it was collected under and leaves an empty batch that
// counts as quads only. With nothing pending it does nothing, so calling it as a precaution costs
// little.
void Painter::flush() {
    if (vertices_.empty()) return;
    if (signing_) {
        // What the batch holds was signed as it was added.
        vertices_.clear();
        indices_.clear();
        quadsOnly_ = true;
        return;
    }
    DrawCommand cmd;
    cmd.vertices = vertices_.data();
    cmd.vertexCount = vertices_.size();
    if (quadsOnly_) {
        cmd.quads = true;
        // Six indices for each four vertices: 8 vertices count as 12 indices, though none are
        // written.
        cmd.indexCount = vertices_.size() / 4 * 6;
    } else {
        cmd.indices = indices_.data();
        cmd.indexCount = indices_.size();
    }
    cmd.texture = key_.texture;
    cmd.smoothing = key_.smoothing;
    cmd.blendMode = key_.blend;
    cmd.program = key_.program;
    cmd.alphaTest = key_.alphaTest;
    draw(cmd);
    ++stats_.batches;
    vertices_.clear();
    indices_.clear();
    quadsOnly_ = true;
}

void Painter::batchMesh(const Mesh& mesh) {
    // Asked for first, because it may build the geometry, which `quadsOnly()` and `indices()` then
    // describe.
    const auto& verts = mesh.vertices();
    if (verts.empty()) return;
    if (mesh.quadsOnly())
        batchQuads(verts, mesh.texture().get(), mesh.smoothing());
    else
        batchVertices(verts, mesh.indices(), mesh.texture().get(), mesh.smoothing());
}

namespace {
// Whether `idx` draws `vertexCount` vertices as quads of four, each as the
// triangles 0 1 2 and 1 3 2: the shape of images, quads, nine-slices and text.
bool isQuadList(const std::vector<uint16_t>& idx, std::size_t vertexCount) {
    // The counts rule out other shapes before any index is read. For 8 vertices, the second quad
    // must read 4 5 6 5 7 6.
    if (vertexCount % 4 != 0 || idx.size() != vertexCount / 4 * 6) return false;
    const uint16_t* i = idx.data();
    for (std::size_t base = 0; base < vertexCount; base += 4, i += 6)
        if (i[0] != base || i[1] != base + 1 || i[2] != base + 2 || i[3] != base + 1 || i[4] != base + 3 ||
            i[5] != base + 2)
            return false;
    return true;
}
}  // namespace

void Painter::batchVertices(const std::vector<MeshVertex>& verts, const std::vector<uint16_t>& idx,
                            const Texture* texture, bool smoothing) {
    if (idx.empty()) return;
    // A null index list tells `append` that the vertices are quads, which lets custom geometry of
    // that shape join a batch without indices.
    append(verts, isQuadList(idx, verts.size()) ? nullptr : &idx, texture, smoothing);
}

void Painter::batchQuads(const std::vector<MeshVertex>& verts, const Texture* texture, bool smoothing) {
    // The quad arithmetic counts whole groups of four, so any other number of vertices draws
    // nothing.
    if (verts.size() % 4 != 0) return;
    append(verts, nullptr, texture, smoothing);
}

// Scales the channels by `k` and rounds to the nearest byte; `k` must lie in 0 to 1 for the
// results to fit. 0xFF8000 at 0.5 gives red 128, green 64, blue 0 and alpha 128.
Painter::Rgba8 Painter::premultiplied(uint32_t rgb, float k) {
    Rgba8 c;
    c.r = static_cast<uint8_t>(((rgb >> 16) & 255) * k + 0.5f);
    c.g = static_cast<uint8_t>(((rgb >> 8) & 255) * k + 0.5f);
    c.b = static_cast<uint8_t>((rgb & 255) * k + 0.5f);
    c.a = static_cast<uint8_t>(k * 255.f + 0.5f);
    return c;
}

// Makes the pending batch ready for `n` more vertices of this texture and state. On false nothing
// may be added. On true the caller appends exactly `n` vertices, and reads the batch's size only
// afterwards, since a flush in here may have emptied it.
bool Painter::prepareBatch(const Texture* texture, bool smoothing, std::size_t n, bool quads) {
    TextureHandle handle = 0;
    if (texture) {
        // No handle when the texture is disposed or would not upload.
        ConcreteTexture* root = const_cast<Texture*>(texture)->root();
        handle = root ? root->handle(backend_) : 0;
        if (!handle) return false;
    }
    BatchKey key;
    key.texture = handle;
    // Smoothing has no effect without a texture, so it is fixed there to keep plain shapes from
    // splitting a batch over it.
    key.smoothing = handle ? smoothing : true;
    key.blend = resolved(state_.blend);
    key.program = handle ? Program::Textured : Program::Colored;
    key.alphaTest = drawingMask_;
    if (signing_) {
        // The content's id is hashed rather than the backend handle, so the signature follows what
        // the texture shows.
        sign(texture ? const_cast<Texture*>(texture)->root()->contentId() : 0);
        sign(uint64_t(key.smoothing) | uint64_t(key.blend) << 8 | uint64_t(key.alphaTest) << 16 |
             uint64_t(quads) << 24);
    }
    if (!(key == key_)) {
        // Runs before `key_` is replaced, because `flush` draws the old batch with the old key.
        flush();
        key_ = key;
    }
    // A batch of nothing but quads keeps no indices (the backend knows their
    // pattern) and ends at kMaxQuadBatchVertices; the first mesh of another
    // shape writes the quads' indices out and holds the batch to what 16-bit
    // indices reach.
    if (quads && quadsOnly_) {
        if (vertices_.size() + n > kMaxQuadBatchVertices) flush();
    } else {
        // If this empties the batch, `quadsOnly_` is true again: quads then start without indices,
        // and another shape has no earlier quads to write out.
        if (vertices_.size() + n > kMaxBatchVertices) flush();
        if (!quads && quadsOnly_) {
            // Earlier quads had no indices so far; with 8 vertices waiting, 12 are written before
            // the new mesh adds its own.
            writeQuadIndices(indices_.append(vertices_.size() / 4 * 6), 0, vertices_.size() / 4);
            quadsOnly_ = false;
        }
    }
    return true;
}

// Adds one rectangle without building stored vertices. Skips it when the texture cannot be used.
void Painter::batchRect(const MeshRect& rect, const Texture* texture, bool smoothing) {
    if (!prepareBatch(texture, smoothing, 4, true)) return;
    const std::size_t base = vertices_.size();
    const Matrix& m = state_.mv;
    static const Matrix kIdentity;
    const Matrix& uv = texture ? texture->uvToRoot() : kIdentity;
    // The same arithmetic as for stored vertices (and the same colour
    // conversion), so both draw the same pixels.
    const float k = rect.alpha * (drawingMask_ ? 1.f : state_.alpha);
    // Neighbours mostly share one colour and alpha: convert it when it changes.
    if (rect.color != rectColor_.color || k != rectColor_.k) {
        rectColor_.color = rect.color;
        rectColor_.k = k;
        rectColor_.bytes = premultiplied(rect.color, k);
    }
    const Rgba8 c = rectColor_.bytes;
    const float xs[2] = {rect.x0, rect.x1}, ys[2] = {rect.y0, rect.y1};
    GpuVertex* out = vertices_.append(4);
    for (int i = 0; i < 4; ++i, ++out) {
        // Bit 0 of `i` picks left or right and bit 1 top or bottom, so corner 2 is (x0, y1), the
        // bottom left. This is the order `writeQuadIndices` relies on.
        const float x = xs[i & 1], y = ys[i >> 1];
        const float u = static_cast<float>(i & 1), v = static_cast<float>(i >> 1);
        out->x = m.a * x + m.c * y + m.tx;
        out->y = m.b * x + m.d * y + m.ty;
        out->u = uv.a * u + uv.c * v + uv.tx;
        out->v = uv.b * u + uv.d * v + uv.ty;
        out->r = c.r;
        out->g = c.g;
        out->b = c.b;
        out->a = c.a;
    }
    // The batch already holds another shape, so this quad needs its indices written as well.
    if (!quadsOnly_) writeQuadIndices(indices_.append(6), base, 1);
    if (signing_) sign(vertices_.data() + base, 4 * sizeof(GpuVertex));
}

void Painter::append(const std::vector<MeshVertex>& verts, const std::vector<uint16_t>* idx, const Texture* texture,
                     bool smoothing) {
    if (verts.empty()) return;
    const std::size_t n = verts.size();
    const bool quads = idx == nullptr;
    if (!prepareBatch(texture, smoothing, n, quads)) return;
    const std::size_t base = vertices_.size();
    const Matrix& m = state_.mv;
    const Matrix uv = texture ? texture->uvToRoot() : Matrix();
    const bool plainUv = uv.isIdentity();
    // Within a mask, the alpha inherited from display objects is ignored, so a half-transparent
    // child still masks fully; the vertices' own alpha still counts.
    const float alpha = drawingMask_ ? 1.f : state_.alpha;
    GpuVertex* out = vertices_.append(n);
    const MeshVertex* in = verts.data();
    const MeshVertex* const end = in + n;
    // Vertices of a mesh mostly share one colour: convert it once.
    uint32_t lastColor = ~verts[0].color;
    float lastAlpha = -1;
    Rgba8 c;
    for (; in != end; ++in) {
        const MeshVertex& v = *in;
        out->x = m.a * v.x + m.c * v.y + m.tx;
        out->y = m.b * v.x + m.d * v.y + m.ty;
        if (plainUv) {
            out->u = v.u;
            out->v = v.v;
        } else {
            out->u = uv.a * v.u + uv.c * v.v + uv.tx;
            out->v = uv.b * v.u + uv.d * v.v + uv.ty;
        }
        if (v.color != lastColor || v.alpha != lastAlpha) {
            lastColor = v.color;
            lastAlpha = v.alpha;
            c = premultiplied(v.color, v.alpha * alpha);
        }
        out->r = c.r;
        out->g = c.g;
        out->b = c.b;
        out->a = c.a;
        ++out;
    }
    if (signing_) {
        // Hashes the vertices after transformation, so position, colour and alpha all count. The
        // indices are hashed as the mesh has them, before the batch's base is added, and so do not
        // depend on what was batched earlier.
        sign(vertices_.data() + base, n * sizeof(GpuVertex));
        if (idx) sign(idx->data(), idx->size() * sizeof(uint16_t));
    }
    if (quadsOnly_) return;
    if (quads) {
        writeQuadIndices(indices_.append(n / 4 * 6), base, n / 4);
        return;
    }
    uint16_t* iout = indices_.append(idx->size());
    const uint16_t* iin = idx->data();
    // Mesh indices count from the mesh's own first vertex: with 100 vertices already waiting,
    // index 2 becomes 102.
    const auto b16 = static_cast<uint16_t>(base);
    for (std::size_t i = 0, count = idx->size(); i < count; ++i) iout[i] = static_cast<uint16_t>(iin[i] + b16);
}

// Limits drawing to `localRect`, given in the current object's space, until the matching
// `popClipRect`. Returns false when nothing can show, so the caller may skip its drawing. Outside
// signing the clip is pushed even then and must still be popped.
bool Painter::pushClipRect(const Rectangle& localRect) {
    if (signing_) {
        signing_->signable = false;
        return false;
    }
    flush();
    Target& t = targets_.back();
    Rectangle r = state_.mv.transformRect(localRect);
    // Cutting to the current clip, or to the target's area when there is none, keeps nested clips
    // from widening what shows.
    r = r.intersection(t.clips.empty() ? t.area : t.clips.back());
    t.clips.push_back(r);
    applyScissor();
    return !r.isEmpty();
}

void Painter::popClipRect() {
    if (signing_) return;
    // Content drawn under this clip may still be waiting, and must reach the backend before the
    // clip changes.
    flush();
    Target& t = targets_.back();
    if (t.clips.empty()) {
        runtime::invariantBroken("Painter", "popClipRect without its pushClipRect");
        return;
    }
    t.clips.pop_back();
    applyScissor();
}

// Draws a mask's shape into the stencil. The first flush draws earlier content under the old
// stencil setting, and the second draws the mask before the caller sets the next one.
// `drawingMask_` turns on the alpha test in the batch key and makes `renderObject` skip nested
// masks and filters.
void Painter::drawStencil(const std::function<void()>& drawMask, StencilMode mode, int ref) {
    flush();
    backend_->setStencil(mode, ref);
    const State saved = state_;
    const bool wasMask = drawingMask_;
    drawingMask_ = true;
    state_.alpha = 1;
    drawMask();
    flush();
    drawingMask_ = wasMask;
    state_ = saved;
}

// Confines later drawing to the mask's shape, or to its outside when `inverted`. The stencil
// counts how many masks cover a pixel, so masks can nest.
void Painter::pushMask(const std::function<void()>& drawMask, bool inverted) {
    if (signing_) {
        signing_->signable = false;
        return;
    }
    Target& t = targets_.back();
    if (!t.stencilCleared) {
        // The stencil is zeroed on a target's first mask, not each frame: a
        // frame without masks never pays for it. The whole target, whatever
        // the clip, so later masks under other clips find it clean as well.
        flush();
        t.stencilCleared = true;
        backend_->setScissor(false, 0, 0, 0, 0);
        backend_->clearStencil();
        applyScissor();
    }
    ++t.stencilDepth;
    drawStencil(drawMask, StencilMode::Increment, t.stencilDepth);
    // With a first mask, covered pixels hold 1 and the others 0: testing for 1 draws inside the
    // mask, and testing for 0 draws outside it.
    backend_->setStencil(StencilMode::Equal, inverted ? t.stencilDepth - 1 : t.stencilDepth);
}

// Takes the mask out of the stencil by drawing it again with Decrement. `drawMask` and `state_`
// must therefore give the same shape as in `pushMask`, or stray counts would stay behind for later
// masks.
void Painter::popMask(const std::function<void()>& drawMask) {
    if (signing_) return;
    Target& t = targets_.back();
    if (t.stencilDepth <= 0) {
        runtime::invariantBroken("Painter", "popMask without its pushMask");
        return;
    }
    // Drawn before the depth is lowered, so it uses the same reference value as `pushMask` did.
    drawStencil(drawMask, StencilMode::Decrement, t.stencilDepth);
    --t.stencilDepth;
    backend_->setStencil(t.stencilDepth > 0 ? StencilMode::Equal : StencilMode::Off, t.stencilDepth);
}

void Painter::renderObject(DisplayObject& object) {
    const State saved = state_;
    // The object's own matrix applies first, then its parent's. Alpha multiplies down the tree:
    // 0.5 within 0.5 draws at 0.25.
    state_.mv = object.transformationForDrawing().concat(saved.mv);
    state_.alpha *= object.alpha();
    if (object.blendMode() != BlendMode::Auto) state_.blend = object.blendMode();

    // Most objects have no mask, no filter and no overlay blending: draw them straight.
    if (!object.hasMaskOrFilter() && state_.blend != BlendMode::Overlay) {
        object.render(*this);
        state_ = saved;
        return;
    }
    if (signing_) {
        // Drawn through passes of their own: not signed.
        signing_->signable = false;
        state_ = saved;
        return;
    }

    const bool masked = object.mask() && object.mask().get() != &object && !drawingMask_;
    std::function<void()> drawMask;
    if (masked) {
        // Leaves `state_.mv` changed, because `drawStencil` restores the state. It calls `render`
        // and not `renderObject`, which would apply the mask's matrix a second time. The captured
        // reference is good because both uses fall within this call.
        drawMask = [this, &object] {
            DisplayObject& mask = *object.mask();
            const Matrix objectMv = state_.mv;
            // On the tree: its own place, seen from the masked object; otherwise in the object's space.
            state_.mv = (mask.parent() || mask.isStage() ? mask.getTransformationMatrix(&object)
                                                         : mask.transformationMatrix())
                            .concat(objectMv);
            mask.render(*this);
        };
        pushMask(drawMask, object.maskInverted());
    }

    if (object.filter() && !drawingMask_) {
        flush();
        object.filter()->render(*this, object);
    } else if (resolved(state_.blend) == BlendMode::Overlay && !drawingMask_) {
        renderOverlay(object);
    } else {
        object.render(*this);
    }

    // Comes before the state is restored, since the mask has to be drawn again at the place where
    // it was pushed.
    if (masked) popMask(drawMask);
    state_ = saved;
}

// Draws the content under the current state without applying the object's matrix, alpha, mask or
// filter. `renderObject` would run the filter again for an object that has one.
void Painter::renderContent(DisplayObject& object) { object.render(*this); }

// Applies a matrix, alpha and blend mode by the same rules as `renderObject`, for drawing that has
// no display object of its own. Each call needs its `popState`.
void Painter::pushState(const Matrix& m, float alpha, BlendMode blend) {
    stateStack_.push_back(state_);
    state_.mv = m.concat(state_.mv);
    state_.alpha *= alpha;
    if (blend != BlendMode::Auto) state_.blend = blend;
}

void Painter::popState() {
    if (stateStack_.empty()) {
        runtime::invariantBroken("Painter", "popState without its pushState");
        return;
    }
    state_ = stateStack_.back();
    stateStack_.pop_back();
}

Rectangle Painter::targetBounds(DisplayObject& object) {
    // Bounds in the object's space, through the current modelview.
    return state_.mv.transformRect(object.getBounds(&object));
}

// Takes a pooled target of exactly this size or makes a new one. A pooled one still holds its last
// picture, so clear it before drawing. Callers check `framebuffer`, which stays 0 when creation
// fails.
TemporaryTarget Painter::acquireTarget(int pw, int ph) {
    for (std::size_t i = 0; i < pool_.size(); ++i)
        if (pool_[i].pixelWidth == pw && pool_[i].pixelHeight == ph) {
            TemporaryTarget t = pool_[i];
            pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
            return t;
        }
    TemporaryTarget t;
    t.pixelWidth = pw;
    t.pixelHeight = ph;
    t.texture = backend_->createTexture(pw, ph, nullptr, false);
    if (t.texture) t.framebuffer = backend_->createRenderTarget(t.texture, pw, ph);
    return t;
}

void Painter::destroyTarget(const TemporaryTarget& target) {
    backend_->deleteRenderTarget(target.framebuffer);
    backend_->deleteTexture(target.texture);
}

void Painter::releaseTarget(const TemporaryTarget& target) {
    if (!target.texture) return;
    pool_.push_back(target);
    if (pool_.size() > kMaxPooledTargets) {
        destroyTarget(pool_.front());
        pool_.erase(pool_.begin());
    }
}

// Redirects drawing into `target`, which shows the region `area` of the current coordinates. The
// matrix is kept, so objects land where they would have been. Alpha and blend mode are reset
// because they belong to the later step that puts the result on the outer target; applying them
// here too would count them twice.
void Painter::beginTarget(const TemporaryTarget& target, const Rectangle& area, bool clear) {
    flush();
    Target t;
    t.framebuffer = target.framebuffer;
    t.pixelWidth = target.pixelWidth;
    t.pixelHeight = target.pixelHeight;
    t.viewport = Rectangle(0, 0, static_cast<float>(target.pixelWidth), static_cast<float>(target.pixelHeight));
    t.area = area;
    t.flipped = true;
    t.saved = state_;
    targets_.push_back(t);
    state_.alpha = 1;
    state_.blend = BlendMode::Normal;
    applyTarget();
    if (clear) backend_->clear(0, 0, 0, 0);
}

void Painter::endTarget() {
    // The batch belongs to the inner target, so it is drawn while that one is still bound.
    flush();
    // The bottom target belongs to the frame and stays, even if `endTarget` is called once too
    // often.
    if (targets_.size() > 1) {
        state_ = targets_.back().saved;
        targets_.pop_back();
    }
    applyTarget();
}

// Draws one rectangle at once, outside the batch. `rect` is in the target's area coordinates and
// is not moved by `state_.mv`. `params`, when given, must hold 20 floats.
void Painter::drawTexturedRect(TextureHandle texture, const Rectangle& rect, Program program, const float* params,
                               BlendMode blend, float alpha, TextureHandle texture2, const Rectangle* uv) {
    if (signing_) {
        signing_->signable = false;
        return;
    }
    flush();
    const Rectangle u = uv ? *uv : Rectangle(0, 0, 1, 1);
    // The texture is premultiplied, so alpha scales the colour channels as well: 0.5 puts 128 in
    // all four.
    const auto a8 = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
    GpuVertex v[4] = {
        {rect.x, rect.y, u.x, u.y, a8, a8, a8, a8},
        {rect.right(), rect.y, u.right(), u.y, a8, a8, a8, a8},
        {rect.x, rect.bottom(), u.x, u.bottom(), a8, a8, a8, a8},
        {rect.right(), rect.bottom(), u.right(), u.bottom(), a8, a8, a8, a8},
    };
    static const uint16_t idx[6] = {0, 1, 2, 1, 3, 2};
    DrawCommand cmd;
    cmd.vertices = v;
    cmd.vertexCount = 4;
    cmd.indices = idx;
    cmd.indexCount = 6;
    cmd.texture = texture;
    cmd.texture2 = texture2;
    cmd.blendMode = resolved(blend);
    cmd.program = program;
    if (params) std::copy(params, params + 20, cmd.params);
    draw(cmd);
}

// Overlay needs the colours already on the target, which plain blending cannot read. So the
// destination is copied to one texture, the object is drawn into another, and a program combines
// both over the visible part only.
void Painter::renderOverlay(DisplayObject& object) {
    // What was drawn before the object must be in the framebuffer by the time it is copied.
    flush();
    const Rectangle visible = targetBounds(object).intersection(targetArea());
    if (visible.isEmpty()) return;
    const PixelArea area = pixelArea(visible);
    const Rectangle& bounds = area.bounds;
    const int pw = area.pixelWidth, ph = area.pixelHeight;

    // The destination under the object, copied before the object is drawn.
    const Target& outer = targets_.back();
    const float kx = outer.viewport.width / outer.area.width, ky = outer.viewport.height / outer.area.height;
    const int px = static_cast<int>(std::lround(outer.viewport.x + (bounds.x - outer.area.x) * kx));
    const int pyTop = static_cast<int>(std::lround(outer.viewport.y + (bounds.y - outer.area.y) * ky));
    // Framebuffer rows count from the bottom on screen: with a height of 600, a top of 100 and
    // `ph` 50, the copy starts at row 450.
    const int glY = outer.flipped ? pyTop : outer.pixelHeight - pyTop - ph;
    const bool flipDestination = !outer.flipped;
    // A plain texture (not a pooled target): the copy may change its format to the framebuffer's.
    const TextureHandle dst = backend_->createTexture(pw, ph, nullptr, false);
    TemporaryTarget src = acquireTarget(pw, ph);
    if (!dst || !src.framebuffer) {
        backend_->deleteTexture(dst);
        releaseTarget(src);
        return;
    }
    // Reads from the bound framebuffer, so it comes before `beginTarget`, which binds another.
    backend_->copyToTexture(dst, px, glY, pw, ph);

    beginTarget(src, bounds);
    object.render(*this);
    endTarget();

    // Tells the program whether the copied rows run bottom first, as they do from the screen,
    // while those in `src` run top first.
    float params[20] = {flipDestination ? 1.f : 0.f};
    // `endTarget` has restored the state, so `state_.alpha` is again the object's accumulated
    // alpha, applied once here.
    drawTexturedRect(src.texture, bounds, Program::Overlay, params, BlendMode::Normal, state_.alpha, dst);
    releaseTarget(src);
    backend_->deleteTexture(dst);
}

// Draws `object` into a render texture, either within a frame or on its own. Nothing is cleared
// here, so drawings add up until `clearTexture`. The caller's state and target are put back
// afterwards.
void Painter::drawToTexture(RenderTexture& target, DisplayObject& object, const Matrix* matrix, float alpha) {
    if (!target.prepare(backend_)) return;
    // The waiting batch belongs to the target in use so far and must be drawn before the texture
    // is bound.
    flush();
    const bool standalone = targets_.empty();
    if (standalone) stats_ = RenderStats();
    Target t;
    t.framebuffer = target.framebuffer();
    t.pixelWidth = target.pixelWidth();
    t.pixelHeight = target.pixelHeight();
    t.viewport = Rectangle(0, 0, static_cast<float>(t.pixelWidth), static_cast<float>(t.pixelHeight));
    t.area = Rectangle(0, 0, target.regionWidth(), target.regionHeight());
    t.flipped = true;
    targets_.push_back(t);
    applyTarget();
    const State saved = state_;
    const bool savedMask = drawingMask_;
    // A drawing started while a mask is being drawn must still come out as a normal picture, with
    // its alpha, masks and filters.
    drawingMask_ = false;
    state_ = State();
    state_.alpha = alpha;
    // renderObject applies the object's own matrix: pre-multiply to get `matrix` instead.
    state_.mv = matrix ? object.transformationMatrix().inverted().concat(*matrix) : Matrix();
    if (object.hasVisibleArea()) renderObject(object);
    // Flushed before the target is popped, or the last batch would land on the outer one.
    flush();
    state_ = saved;
    drawingMask_ = savedMask;
    targets_.pop_back();
    if (!targets_.empty()) applyTarget();
}

void Painter::clearTexture(RenderTexture& target, uint32_t argb) {
    if (!target.prepare(backend_)) return;
    flush();
    backend_->bindRenderTarget(target.framebuffer());
    backend_->setViewport(0, 0, target.pixelWidth(), target.pixelHeight());
    // A clip still in force would limit the clear to part of the texture.
    backend_->setScissor(false, 0, 0, 0, 0);
    const float a = ((argb >> 24) & 255) / 255.f;
    backend_->clear(((argb >> 16) & 255) / 255.f * a, ((argb >> 8) & 255) / 255.f * a, (argb & 255) / 255.f * a, a);
    if (!targets_.empty()) applyTarget();
}

// Turns rows of premultiplied RGBA bytes into a bitmap with its top row first and plain colour.
// Returns an empty bitmap when the byte count does not match w by h, as after a failed read.
Bitmap framebufferBitmap(std::vector<uint8_t> rows, int w, int h, bool bottomFirst) {
    Bitmap b;
    if (rows.size() != std::size_t(w) * h * 4) return b;
    b.width = w;
    b.height = h;
    b.pixels.resize(rows.size());
    const std::size_t stride = std::size_t(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With `bottomFirst` and a height of 3, output row 0 comes from row 2.
        const int src = bottomFirst ? h - 1 - y : y;
        std::copy(rows.begin() + static_cast<std::ptrdiff_t>(src * stride),
                  rows.begin() + static_cast<std::ptrdiff_t>((src + 1) * stride),
                  b.pixels.begin() + static_cast<std::ptrdiff_t>(y * stride));
    }
    // Un-premultiply.
    for (std::size_t i = 0; i < b.pixels.size(); i += 4) {
        const unsigned a = b.pixels[i + 3];
        // At alpha 0 there is no colour left to recover, and at 255 the bytes are already right.
        if (a == 0 || a == 255) continue;
        // Adding half of `a` rounds to the nearest value: 64 at alpha 128 gives (16320 + 64) / 128
        // = 128. The cap covers a channel larger than its alpha, which would otherwise overflow
        // the byte.
        for (int c = 0; c < 3; ++c)
            b.pixels[i + c] = static_cast<uint8_t>(std::min(255u, (b.pixels[i + c] * 255u + a / 2) / a));
    }
    return b;
}

// Reads the screen as drawn so far, even while another target is in use, and then binds that
// target again. Empty when there is no target.
Bitmap Painter::readScreen() {
    flush();
    if (targets_.empty()) return {};
    const Target& screen = targets_.front();
    backend_->bindRenderTarget(0);
    Bitmap b = framebufferBitmap(backend_->readPixels(0, 0, screen.pixelWidth, screen.pixelHeight), screen.pixelWidth,
                        screen.pixelHeight, true);
    applyTarget();
    return b;
}

Bitmap Painter::readTexture(RenderTexture& texture) {
    if (!texture.prepare(backend_)) return {};
    flush();
    backend_->bindRenderTarget(texture.framebuffer());
    // Rows are taken as they come, because render textures are drawn flipped and have their top
    // row first.
    Bitmap b = framebufferBitmap(backend_->readPixels(0, 0, texture.pixelWidth(), texture.pixelHeight()),
                        texture.pixelWidth(), texture.pixelHeight(), false);
    if (!targets_.empty())
        applyTarget();
    else
        backend_->bindRenderTarget(0);
    return b;
}

}  // namespace display
