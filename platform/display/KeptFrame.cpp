/*
 * Stands between the painter and the real backend and redraws only what changed since the last
 * frame. Between beginFrame and endFrame the calls are recorded, and each draw to the window
 * leaves pieces: a hash of what it shows and the pixels it covers. endFrame compares them with the
 * last frame's pieces, replays the commands inside the differing rectangles into a kept offscreen
 * picture, and copies to the window what its back buffer lacks. swapped must follow each window
 * swap, since the copying counts back through the swaps.
 */
#include "display/KeptFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace display {

namespace {
// How far ahead the comparison looks for the other frame's next piece before
// it counts both as changed: pieces added or removed in a run up to this long
// leave the rest matched.
constexpr std::size_t kLookAhead = 48;
// More damaged pieces than this are taken together as their bounding box.
constexpr std::size_t kMaxDamagePieces = 256;
// The window's drawing is drawn once per rectangle: at most this many.
constexpr std::size_t kMaxAreas = 6;
// Rectangles this close (pixels) are drawn as one.
constexpr int kMergeGap = 16;
// How many swaps back the changes are remembered: an older back buffer is
// filled whole.
constexpr std::size_t kRememberedSwaps = 4;
// More rectangles than this to copy to the window are copied as their bounding box.
constexpr std::size_t kMaxCopies = 24;

// Depends on order: mixing a then b gives another value than b then a, so state fields and draws
// can be chained one after another.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

// Takes eight bytes at a time, then the rest as one padded word: 20 bytes make two words and a
// tail of 4. The tail's length goes into the top byte, so that data ending in zero bytes differs
// from the same data cut shorter.
uint64_t hashBytes(uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
        p += 8;
        size -= 8;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    h = (h ^ tail ^ (uint64_t(size) << 56)) * 0x100000001B3ull;
    return h ^ (h >> 31);
}

// Compares floats by their bits. 0 and -0 count as different, which costs at most a needless
// redraw.
uint64_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// An empty rectangle adds nothing, so a running box can start out empty. {0, 0, 10, 10} and {20,
// 5, 10, 10} give {0, 0, 30, 15}.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.top(), b.top()) - y};
}

// Rectangles that only touch along an edge share no pixels and give an empty result.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const int r = std::min(a.right(), b.right()), t = std::min(a.top(), b.top());
    if (r <= x || t <= y) return {};
    return {x, y, r - x, t - y};
}

long long area(const PixelRect& r) { return r.isEmpty() ? 0 : static_cast<long long>(r.width) * r.height; }

// True when the gap is under kMergeGap on both axes, overlap included: with one ending at x = 100,
// another starting at 115 is a neighbour and one starting at 116 is not.
bool neighbours(const PixelRect& a, const PixelRect& b) {
    return a.x - kMergeGap < b.right() && b.x - kMergeGap < a.right() && a.y - kMergeGap < b.top() &&
           b.y - kMergeGap < a.top();
}
}  // namespace

KeptFrame::KeptFrame(std::shared_ptr<RenderBackend> target) : ForwardingBackend(std::move(target)) {}

KeptFrame::~KeptFrame() {
    deleteDeferred();
    dropPicture();
}

// A change either way forgets the last frame's pieces and the swap history, because frames drawn
// while this is off are not tracked. The next recorded frame is therefore drawn whole.
void KeptFrame::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    redrawAll_ = true;
    lastValid_ = false;
    sinceSwap_.clear();
    swaps_.clear();
    if (!on) dropPicture();
}

// The render target goes before the texture it draws into. Zeroed handles make a second call
// harmless and let ensurePicture build anew.
void KeptFrame::dropPicture() {
    if (picture_) target_->deleteRenderTarget(picture_);
    if (pictureTexture_) target_->deleteTexture(pictureTexture_);
    picture_ = 0;
    pictureTexture_ = 0;
}

// Creates the picture when there is none. A new one has no defined contents, so the whole frame
// must be drawn into it before any part can be kept.
void KeptFrame::ensurePicture() {
    if (picture_) return;
    pictureTexture_ = target_->createTexture(width_, height_, nullptr, false);
    if (pictureTexture_) picture_ = target_->createRenderTarget(pictureTexture_, width_, height_);
    if (!picture_) {
        // Without an offscreen target, frames go to the window as they are.
        if (pictureTexture_) target_->deleteTexture(pictureTexture_);
        pictureTexture_ = 0;
        enabled_ = false;
    }
    redrawAll_ = true;
}

// Starts a frame and empties the recording. Texture versions are not reset: they must last from
// frame to frame for unchanged contents to be recognised. `backBufferAge` is how many swaps old
// the back buffer's contents are, 0 when unknown, and is kept for present.
void KeptFrame::beginFrame(int width, int height, int backBufferAge) {
    backBufferAge_ = backBufferAge;
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        dropPicture();
        redrawAll_ = true;
        // The window's buffers are new: what they held is not known.
        sinceSwap_.clear();
        swaps_.clear();
    }
    // A window of no size (minimised on some systems) draws as it is.
    if (enabled_ && width_ > 0 && height_ > 0) ensurePicture();
    immediate_ = false;
    recording_ = enabled_ && picture_;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    pieces_.clear();
    // A frame starts on the window, which replay assumes as well.
    bound_ = 0;
}

// Ends the frame in one of three ways: passed straight through, already drawn by goImmediate, or
// replayed from the recording. False means nothing in the picture changed and nothing was copied
// to the window; `redrawn_` and `presented_` are then empty.
bool KeptFrame::endFrame() {
    if (!recording_) {
        redrawn_.assign(1, full());
        presented_.assign(1, full());
        return true;
    }
    recording_ = false;
    if (immediate_) {
        // Drawn whole already; the next frame has no pieces to compare with.
        immediate_ = false;
        lastValid_ = false;
        redrawAll_ = true;
        redrawn_.assign(1, full());
        present();
    } else {
        std::vector<PixelRect> areas;
        if (redrawAll_ || !lastValid_)
            areas.push_back(full());
        else
            areas = damage();
        redrawAll_ = false;
        if (!areas.empty()) replay(areas);
        // This frame's pieces become the ones the next frame is compared with; the old list is
        // emptied in beginFrame.
        lastPieces_.swap(pieces_);
        lastValid_ = true;
        redrawn_ = areas;
        if (!areas.empty())
            present();
        else
            presented_.clear();
    }
    commands_.clear();
    // Only now, after the replay, does no recorded draw need the textures and targets deleted
    // during the frame.
    deleteDeferred();
    return !redrawn_.empty();
}

void KeptFrame::deleteDeferred() {
    for (TextureHandle t : deferredTextures_) target_->deleteTexture(t);
    for (RenderTargetHandle t : deferredTargets_) target_->deleteRenderTarget(t);
    deferredTextures_.clear();
    deferredTargets_.clear();
}

// Walks both piece lists in drawing order and collects the bounds of whatever has no match. A
// moved piece has a new hash, so both its old and new place are damaged. With A B C before and A X
// B C now, X is skipped as an insertion and only its bounds count.
std::vector<PixelRect> KeptFrame::damage() const {
    std::vector<PixelRect> rects;
    const auto& was = lastPieces_;
    const auto& now = pieces_;
    std::size_t i = 0, j = 0, count = 0;
    PixelRect box;
    // Past the limit the list stops growing, but the box goes on taking in every rectangle, so it
    // can stand for all of them.
    auto add = [&](const PixelRect& r) {
        ++count;
        box = unite(box, r);
        if (count <= kMaxDamagePieces) rects.push_back(r);
    };
    while (i < was.size() && j < now.size()) {
        if (was[i].hash == now[j].hash) {
            ++i;
            ++j;
            continue;
        }
        // The nearest place where the two frames agree again.
        std::size_t skipWas = 0, skipNow = 0;
        bool found = false;
        for (std::size_t k = 1; k <= kLookAhead && !found; ++k) {
            if (j + k < now.size() && now[j + k].hash == was[i].hash) {
                skipNow = k;
                found = true;
            } else if (i + k < was.size() && was[i + k].hash == now[j].hash) {
                skipWas = k;
                found = true;
            }
        }
        // No match in reach: one piece of each frame is taken as changed, and the comparison goes
        // on from the next pair.
        if (!found) skipWas = skipNow = 1;
        for (std::size_t d = 0; d < skipWas; ++d) add(was[i + d].bounds);
        for (std::size_t d = 0; d < skipNow; ++d) add(now[j + d].bounds);
        i += skipWas;
        j += skipNow;
    }
    // Whatever is left in the longer list was removed from the end or added there.
    for (; i < was.size(); ++i) add(was[i].bounds);
    for (; j < now.size(); ++j) add(now[j].bounds);
    if (count == 0) return {};
    if (count > kMaxDamagePieces) return {box};

    // Neighbouring rectangles become one; then, while there are too many, the
    // two whose union adds the least.
    for (bool merged = true; merged;) {
        // The search starts over after each union, because the larger rectangle may now reach
        // others that were too far away before.
        merged = false;
        for (std::size_t a = 0; a < rects.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < rects.size() && !merged; ++b)
                if (neighbours(rects[a], rects[b])) {
                    rects[a] = unite(rects[a], rects[b]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
    }
    while (rects.size() > kMaxAreas) {
        std::size_t bestA = 0, bestB = 1;
        long long best = -1;
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                // The pixels a union would add: two 10 by 10 squares with a gap of 20 between them
                // span 40 by 10, so joining them costs 400 - 100 - 100 = 200.
                const long long grow = area(unite(rects[a], rects[b])) - area(rects[a]) - area(rects[b]);
                if (best < 0 || grow < best) {
                    best = grow;
                    bestA = a;
                    bestB = b;
                }
            }
        rects[bestA] = unite(rects[bestA], rects[bestB]);
        // bestB is always the higher index, so erasing it leaves bestA in place.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    long long total = 0;
    for (const PixelRect& r : rects) total += area(r);
    // Most of the window: one pass over all of it costs less than several.
    if (total * 2 > area(full())) return {full()};
    return rects;
}

// Runs the recorded commands against the backend. Draws and clears on the window run once per
// area, cut to the area, the command's own bounds and the painter's scissor. Those on offscreen
// targets run once and uncut, since the areas are window pixels and mean nothing there.
void KeptFrame::replay(const std::vector<PixelRect>& areas) {
    bool onWindow = true;
    bool scissorOn = false;
    PixelRect scissor;
    std::size_t sinceSubmit = 0;
    auto eachArea = [&](const PixelRect& bounds, auto&& run) {
        for (const PixelRect& a : areas) {
            PixelRect r = intersect(a, bounds);
            if (scissorOn) r = intersect(r, scissor);
            if (r.isEmpty()) continue;
            target_->setScissor(true, r.x, r.y, r.width, r.height);
            run();
        }
    };
    for (Command& c : commands_) {
        switch (c.op) {
            case Op::Bind:
                onWindow = c.i[0] == 0;
                target_->bindRenderTarget(mapped(static_cast<RenderTargetHandle>(c.i[0])));
                // eachArea leaves its own cut-down scissor behind, so the painter's must be put
                // back before anything is drawn offscreen. On the window eachArea sets it for each
                // run.
                if (!onWindow) target_->setScissor(scissorOn, scissor.x, scissor.y, scissor.width, scissor.height);
                break;
            case Op::Viewport: target_->setViewport(c.i[0], c.i[1], c.i[2], c.i[3]); break;
            case Op::Projection: target_->setProjection(c.f[0], c.f[1], c.f[2], c.f[3]); break;
            case Op::Scissor:
                scissorOn = c.i[4] != 0;
                scissor = {c.i[0], c.i[1], c.i[2], c.i[3]};
                if (!onWindow) target_->setScissor(scissorOn, c.i[0], c.i[1], c.i[2], c.i[3]);
                break;
            case Op::Stencil: target_->setStencil(static_cast<StencilMode>(c.i[0]), c.i[1]); break;
            case Op::Clear:
                if (onWindow)
                    eachArea(c.bounds, [&] { target_->clear(c.f[0], c.f[1], c.f[2], c.f[3]); });
                else
                    target_->clear(c.f[0], c.f[1], c.f[2], c.f[3]);
                break;
            case Op::ClearStencil:
                if (onWindow)
                    eachArea(c.bounds, [&] { target_->clearStencil(); });
                else
                    target_->clearStencil();
                break;
            case Op::Draw: {
                DrawCommand d = c.draw;
                // The recorded pointers belong to the caller and may no longer be valid; the
                // frame's own copies take their place.
                d.vertices = vertices_.data() + c.vertexOffset;
                d.indices = d.indices ? indices_.data() + c.indexOffset : nullptr;
                if (onWindow)
                    eachArea(c.bounds, [&] { target_->draw(d); });
                else
                    target_->draw(d);
                sinceSubmit += d.vertexCount;
                break;
            }
            // Copies recorded here come from offscreen targets; for the window's pixels
            // copyToTexture goes immediate first.
            case Op::Copy: target_->copyToTexture(static_cast<TextureHandle>(c.i[4]), c.i[0], c.i[1], c.i[2], c.i[3]); break;
            case Op::Submit:
                // A submit with no vertices drawn since the last one is dropped.
                if (sinceSubmit > 0) target_->submit();
                sinceSubmit = 0;
                break;
        }
    }
    // The state the painter set last, as it believes it is.
    if (onWindow) target_->setScissor(scissorOn, scissor.x, scissor.y, scissor.width, scissor.height);
}

// Draws everything recorded so far over the whole window area, after which the rest of the frame
// goes straight to the backend. Needed when the caller wants pixels that so far exist only as
// commands. Calling it again in the same frame does nothing.
void KeptFrame::goImmediate() {
    if (!recording()) return;
    replay({full()});
    commands_.clear();
    immediate_ = true;
    deleteDeferred();
}

// Files the changes since the last swap at the front, so swaps_[0] is the latest swap. A swap
// without changes is entered as an empty list, because the position in swaps_ has to match the
// buffer's age.
void KeptFrame::swapped() {
    if (!enabled_) return;
    swaps_.insert(swaps_.begin(), std::move(sinceSwap_));
    sinceSwap_.clear();
    if (swaps_.size() > kRememberedSwaps) swaps_.pop_back();
}

// Reads the real window, not the kept picture, then binds again what the painter had bound.
std::vector<uint8_t> KeptFrame::readWindow() {
    target_->bindRenderTarget(0);
    std::vector<uint8_t> pixels = target_->readPixels(0, 0, width_, height_);
    target_->bindRenderTarget(mapped(bound_));
    return pixels;
}

void KeptFrame::present() {
    presented_.clear();
    if (!picture_) return;
    // What the window's back buffer lacks: the picture's changes since the
    // frame it holds, that is since the last swap and in the swaps between.
    sinceSwap_.insert(sinceSwap_.end(), redrawn_.begin(), redrawn_.end());
    // Age 1 means the buffer holds the frame swapped last and needs only sinceSwap_. Age 3 also
    // needs swaps_[0] and swaps_[1]. Age 0, or an age reaching further back than the lists, takes
    // the whole picture.
    const auto age = static_cast<std::size_t>(std::max(backBufferAge_, 0));
    bool whole = age == 0 || age - 1 > swaps_.size();
    for (std::size_t k = 0; !whole && k + 1 < age; ++k)
        presented_.insert(presented_.end(), swaps_[k].begin(), swaps_[k].end());
    if (!whole) presented_.insert(presented_.end(), sinceSwap_.begin(), sinceSwap_.end());
    // Overlapping rectangles are counted twice here, which can only lead to a larger copy, not to
    // a missing part.
    long long total = 0;
    PixelRect box;
    for (const PixelRect& r : presented_) {
        total += area(r);
        box = unite(box, r);
    }
    if (whole || total * 2 > area(full()))
        presented_.assign(1, full());
    else if (presented_.size() > kMaxCopies)
        presented_.assign(1, box);

    target_->bindRenderTarget(0);
    target_->setViewport(0, 0, width_, height_);
    // Maps pixels straight to clip space: in a window 800 wide, x = 0 gives -1, 400 gives 0 and
    // 800 gives 1.
    target_->setProjection(2.f / static_cast<float>(width_), 2.f / static_cast<float>(height_), -1, -1);
    target_->setScissor(false, 0, 0, 0, 0);
    target_->setStencil(StencilMode::Off, 0);
    // One quad per rectangle, each showing the same pixels of the picture.
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    std::vector<GpuVertex> v;
    v.reserve(presented_.size() * 4);
    for (const PixelRect& r : presented_) {
        const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
        const float x1 = static_cast<float>(r.right()), y1 = static_cast<float>(r.top());
        v.push_back({x0, y0, x0 / w, y0 / h, 255, 255, 255, 255});
        v.push_back({x1, y0, x1 / w, y0 / h, 255, 255, 255, 255});
        v.push_back({x0, y1, x0 / w, y1 / h, 255, 255, 255, 255});
        v.push_back({x1, y1, x1 / w, y1 / h, 255, 255, 255, 255});
    }
    DrawCommand c;
    c.vertices = v.data();
    c.vertexCount = v.size();
    c.quads = true;
    c.indexCount = presented_.size() * 6;
    c.texture = pictureTexture_;
    // With no smoothing and no blending the pixels arrive exactly as they are, alpha included, and
    // copying an overlap twice changes nothing.
    c.smoothing = false;
    c.blendMode = BlendMode::None;
    c.program = Program::Textured;
    target_->draw(c);
    // The painter's next calls find the kept picture bound, as it left it.
    target_->bindRenderTarget(picture_);
}

// Marks contents that cannot be derived from known drawing as new. The counter only goes up, so a
// handle used again after a deletion does not repeat an earlier count.
void KeptFrame::bump(TextureHandle texture) {
    if (texture) versions_[texture] = ++nextVersion_;
}

uint64_t KeptFrame::version(TextureHandle texture) const {
    if (!texture) return 0;
    auto it = versions_.find(texture);
    return it == versions_.end() ? 0 : it->second;
}

// Hashes the state that decides where and how a draw lands. The scissor rectangle counts only
// while the scissor is on, so leftover numbers of a disabled one do not make equal draws look
// changed.
uint64_t KeptFrame::windowState() const {
    uint64_t h = 0x51ED2701u;
    for (int v : viewport_) h = mix(h, static_cast<uint64_t>(v));
    for (float f : projection_) h = mix(h, bitsOf(f));
    h = mix(h, scissorOn_ ? 1 : 0);
    if (scissorOn_)
        for (int v : scissor_) h = mix(h, static_cast<uint64_t>(v));
    h = mix(h, static_cast<uint64_t>(stencil_));
    return mix(h, static_cast<uint64_t>(stencilRef_));
}

// Gives the window pixels a box covers, rather too many than too few. With a viewport 800 wide, a
// scale of 2/800 and an offset of -1, x = 100 lands on pixel 100 and the left edge becomes 99.
PixelRect KeptFrame::toPixels(float minX, float minY, float maxX, float maxY) const {
    // Target space → clip space → window pixels, a pixel wider each side for rounding.
    float x0 = viewport_[0] + (minX * projection_[0] + projection_[2] + 1) * 0.5f * viewport_[2];
    float x1 = viewport_[0] + (maxX * projection_[0] + projection_[2] + 1) * 0.5f * viewport_[2];
    float y0 = viewport_[1] + (minY * projection_[1] + projection_[3] + 1) * 0.5f * viewport_[3];
    float y1 = viewport_[1] + (maxY * projection_[1] + projection_[3] + 1) * 0.5f * viewport_[3];
    // A projection with a negative scale turns the box around.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // A position that cannot be computed counts as covering everything the scissor lets through.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return clipped(full());
    // Clamped before the conversion below, because turning a float beyond int's range into an int
    // is undefined.
    x0 = std::clamp(x0, -1.f, static_cast<float>(width_) + 1);
    x1 = std::clamp(x1, -1.f, static_cast<float>(width_) + 1);
    y0 = std::clamp(y0, -1.f, static_cast<float>(height_) + 1);
    y1 = std::clamp(y1, -1.f, static_cast<float>(height_) + 1);
    const int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    const int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
    return clipped({ix0, iy0, ix1 - ix0, iy1 - iy0});
}

PixelRect KeptFrame::clipped(PixelRect r) const {
    r = intersect(r, full());
    if (scissorOn_) r = intersect(r, {scissor_[0], scissor_[1], scissor_[2], scissor_[3]});
    return r;
}

// --- recorded calls --------------------------------------------------------------

TextureHandle KeptFrame::createTexture(int width, int height, const uint8_t* pixels, bool mipmaps) {
    // Not recorded, since the caller needs the handle at once. The new version keeps a handle the
    // backend hands out again from passing for the texture that had it before.
    const TextureHandle t = target_->createTexture(width, height, pixels, mipmaps);
    bump(t);
    return t;
}

void KeptFrame::updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) {
    target_->updateTexture(texture, x, y, width, height, pixels);
    bump(texture);
}

bool KeptFrame::fillFromHostPicture(TextureHandle texture, const uint8_t* png, std::size_t size, int x, int y,
                                    int width, int height) {
    // A failed fill leaves the version alone, so draws of this texture still match the last frame.
    if (!target_->fillFromHostPicture(texture, png, size, x, y, width, height)) return false;
    bump(texture);
    return true;
}

TextureHandle KeptFrame::createTextureFromData(PixelFormat format, int width, int height,
                                               const std::vector<std::vector<uint8_t>>& levels) {
    const TextureHandle t = target_->createTextureFromData(format, width, height, levels);
    bump(t);
    return t;
}

void KeptFrame::deleteTexture(TextureHandle texture) {
    if (!texture) return;
    versions_.erase(texture);
    // A recorded frame may still draw it.
    if (recording())
        deferredTextures_.push_back(texture);
    else
        target_->deleteTexture(texture);
}

RenderTargetHandle KeptFrame::createRenderTarget(TextureHandle texture, int width, int height) {
    const RenderTargetHandle t = target_->createRenderTarget(texture, width, height);
    // Remembers which texture a target draws into, so that drewOffscreen can give that texture a
    // new version.
    if (t) targetTextures_[t] = texture;
    return t;
}

void KeptFrame::deleteRenderTarget(RenderTargetHandle target) {
    if (!target) return;
    targetTextures_.erase(target);
    if (recording())
        deferredTargets_.push_back(target);
    else
        target_->deleteRenderTarget(target);
}

void KeptFrame::bindRenderTarget(RenderTargetHandle target) {
    // Kept even when not recording: drewOffscreen and copyToTexture need to know where drawing
    // goes.
    bound_ = target;
    if (!recording()) {
        target_->bindRenderTarget(mapped(target));
        return;
    }
    Command c(Op::Bind);
    c.i[0] = static_cast<int>(target);
    commands_.push_back(c);
}

void KeptFrame::setViewport(int x, int y, int width, int height) {
    // Stored at once as well as recorded, because windowState and toPixels work with the current
    // values while the frame is still being recorded.
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
    if (!recording()) {
        target_->setViewport(x, y, width, height);
        return;
    }
    Command c(Op::Viewport);
    c.i[0] = x;
    c.i[1] = y;
    c.i[2] = width;
    c.i[3] = height;
    commands_.push_back(c);
}

void KeptFrame::setProjection(float sx, float sy, float ox, float oy) {
    projection_[0] = sx;
    projection_[1] = sy;
    projection_[2] = ox;
    projection_[3] = oy;
    if (!recording()) {
        target_->setProjection(sx, sy, ox, oy);
        return;
    }
    Command c(Op::Projection);
    c.f[0] = sx;
    c.f[1] = sy;
    c.f[2] = ox;
    c.f[3] = oy;
    commands_.push_back(c);
}

void KeptFrame::setScissor(bool enabled, int x, int y, int width, int height) {
    scissorOn_ = enabled;
    scissor_[0] = x;
    scissor_[1] = y;
    scissor_[2] = width;
    scissor_[3] = height;
    if (!recording()) {
        target_->setScissor(enabled, x, y, width, height);
        return;
    }
    Command c(Op::Scissor);
    c.i[0] = x;
    c.i[1] = y;
    c.i[2] = width;
    c.i[3] = height;
    c.i[4] = enabled ? 1 : 0;
    commands_.push_back(c);
}

void KeptFrame::setStencil(StencilMode mode, int ref) {
    stencil_ = mode;
    stencilRef_ = ref;
    if (!recording()) {
        target_->setStencil(mode, ref);
        return;
    }
    Command c(Op::Stencil);
    c.i[0] = static_cast<int>(mode);
    c.i[1] = ref;
    commands_.push_back(c);
}

// Derives a texture's version from what is drawn into it. A clear of the whole target starts the
// chain again and each later draw is mixed in, so clear, A, B gives the same version every frame,
// and window draws showing the texture keep their hash.
void KeptFrame::drewOffscreen(uint64_t what, bool coversAll) {
    if (bound_ == 0) return;
    auto it = targetTextures_.find(bound_);
    if (it == targetTextures_.end()) return;
    versions_[it->second] = coversAll ? what : mix(version(it->second), what);
}

// Pieces that cover no window pixel are left out, so a change out of sight causes no damage. The
// command's bounds grow around its pieces and later let replay skip areas it does not touch.
void KeptFrame::addPiece(Command& command, uint64_t hash, const PixelRect& bounds) {
    if (bounds.isEmpty()) return;
    pieces_.push_back({hash, bounds});
    command.bounds = unite(command.bounds, bounds);
}

void KeptFrame::clear(float r, float g, float b, float a) {
    uint64_t colour = 0xC1EA;
    for (float f : {r, g, b, a}) colour = mix(colour, bitsOf(f));
    // A whole clear leaves nothing of what was there: the same colour gives
    // the same contents again, however often it is drawn anew.
    drewOffscreen(scissorOn_ ? mix(windowState(), colour) : colour, !scissorOn_);
    if (!recording()) {
        target_->clear(r, g, b, a);
        return;
    }
    Command c(Op::Clear);
    c.f[0] = r;
    c.f[1] = g;
    c.f[2] = b;
    c.f[3] = a;
    // The clear is a piece like any draw: the same colour under the same state matches the last
    // frame's and damages nothing.
    if (bound_ == 0) addPiece(c, mix(windowState(), colour), clipped(full()));
    commands_.push_back(c);
}

void KeptFrame::clearStencil() {
    const uint64_t what = mix(windowState(), 0x57E4C11);
    drewOffscreen(what, false);
    if (!recording()) {
        target_->clearStencil();
        return;
    }
    Command c(Op::ClearStencil);
    if (bound_ == 0) addPiece(c, what, clipped(full()));
    commands_.push_back(c);
}

uint64_t KeptFrame::drawKey(const DrawCommand& command) const {
    // What the draw is, apart from its vertices: its state and the contents
    // of the textures it reads.
    uint64_t key = mix(windowState(), static_cast<uint64_t>(command.program));
    // The handle tells which texture is read, its version what it holds; a changed version alone
    // is enough to redraw what shows it.
    key = mix(key, command.texture);
    key = mix(key, version(command.texture));
    key = mix(key, command.texture2);
    key = mix(key, version(command.texture2));
    // One bit for each flag, so combinations stay distinct: smoothing with quads gives 5.
    key = mix(key, (command.smoothing ? 1u : 0u) | (command.alphaTest ? 2u : 0u) | (command.quads ? 4u : 0u));
    key = mix(key, static_cast<uint64_t>(command.blendMode));
    return hashBytes(key, command.params, sizeof command.params);
}

void KeptFrame::draw(const DrawCommand& command) {
    if (!command.vertexCount || !command.indexCount || !command.vertices) return;
    const uint64_t key = drawKey(command);
    const GpuVertex* v = command.vertices;
    auto hashOf = [&](const GpuVertex* from, std::size_t n, bool withIndices) {
        const uint64_t h = hashBytes(key, from, n * sizeof(GpuVertex));
        return withIndices && command.indices ? hashBytes(h, command.indices, command.indexCount * sizeof(uint16_t))
                                              : h;
    };
    // An offscreen picture's contents follow from what is drawn into it
    // since its last clear: a filter drawing the same again each frame
    // leaves the same contents, and what shows them stays as it was.
    if (bound_ != 0) drewOffscreen(hashOf(v, command.vertexCount, true), false);
    if (!recording()) {
        target_->draw(command);
        return;
    }
    Command c(Op::Draw);
    c.draw = command;
    // Kept as offsets, not pointers, since the shared arrays may move as later draws make them
    // grow.
    c.vertexOffset = vertices_.size();
    vertices_.insert(vertices_.end(), command.vertices, command.vertices + command.vertexCount);
    if (command.indices) {
        c.indexOffset = indices_.size();
        indices_.insert(indices_.end(), command.indices, command.indices + command.indexCount);
    }
    if (bound_ == 0) {
        auto boundsOf = [&](const GpuVertex* from, std::size_t n) {
            float x0 = from->x, x1 = from->x, y0 = from->y, y1 = from->y;
            for (std::size_t k = 1; k < n; ++k) {
                x0 = std::min(x0, from[k].x);
                x1 = std::max(x1, from[k].x);
                y0 = std::min(y0, from[k].y);
                y1 = std::max(y1, from[k].y);
            }
            return toPixels(x0, y0, x1, y1);
        };
        if (command.quads) {
            // Each quad is a piece of its own: one moved sprite of a batch
            // damages its own pixels only.
            for (std::size_t q = 0; q + 4 <= command.vertexCount; q += 4)
                addPiece(c, hashOf(v + q, 4, false), boundsOf(v + q, 4));
        } else {
            addPiece(c, hashOf(v, command.vertexCount, true), boundsOf(v, command.vertexCount));
        }
        // Nothing of it reaches the window's pixels: nothing to draw.
        if (c.bounds.isEmpty()) {
            // The copied vertices and indices are taken back too, so a draw out of sight leaves
            // nothing in the recording.
            vertices_.resize(c.vertexOffset);
            if (command.indices) indices_.resize(c.indexOffset);
            return;
        }
    }
    commands_.push_back(c);
}

void KeptFrame::copyToTexture(TextureHandle texture, int x, int y, int width, int height) {
    // A copy of the window's pixels needs them as drawn up to here, everywhere.
    if (bound_ == 0) goImmediate();
    // A copy of an offscreen target holds what the target holds: the same
    // drawing copied again leaves the same contents (a filter's kept picture
    // settled anew changes nothing on screen), so it takes the target's
    // version; a copy of the window's pixels is new each time.
    auto source = bound_ != 0 ? targetTextures_.find(bound_) : targetTextures_.end();
    if (texture && source != targetTextures_.end()) {
        // The copied region is part of the version: another part of the same target is other
        // contents.
        uint64_t v = mix(version(source->second), 0xC0B1);
        for (int n : {x, y, width, height}) v = mix(v, static_cast<uint64_t>(n));
        versions_[texture] = v;
    } else {
        bump(texture);
    }
    if (!recording()) {
        target_->copyToTexture(texture, x, y, width, height);
        return;
    }
    Command c(Op::Copy);
    c.i[0] = x;
    c.i[1] = y;
    c.i[2] = width;
    c.i[3] = height;
    c.i[4] = static_cast<int>(texture);
    commands_.push_back(c);
}

std::vector<uint8_t> KeptFrame::readPixels(int x, int y, int width, int height) {
    // Needed for an offscreen target too, as the draws that fill it may still be waiting in the
    // recording. The replay repeats the binds, so the painter's target is the one bound when the
    // pixels are read.
    goImmediate();
    return target_->readPixels(x, y, width, height);
}

void KeptFrame::submit() {
    if (!recording()) {
        target_->submit();
        return;
    }
    // Recorded in its place among the draws, so that replay can tell whether anything was drawn
    // since the submit before it.
    commands_.emplace_back(Op::Submit);
}

}  // namespace display
