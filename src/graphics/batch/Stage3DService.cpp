/*
 * Runs the batch renderer's single service: the node tree is flattened into quads, the quads are
 * packed into batches, and the batches are drawn on the current GPU context and presented. A host
 * creates the service through init, but render returns at once until contextCreated has delivered
 * a context. Programs are cached for one context only, while the tree, the texture list and the
 * batches are kept when a new context arrives.
 */
#include "graphics/batch/Stage3DService.h"

#include <algorithm>

namespace game {

namespace {
std::unique_ptr<Stage3DService>& slot() {
    static std::unique_ptr<Stage3DService> s;
    return s;
}
}  // namespace

Stage3DService& Stage3DService::init(const Stage3DStage& stage) {
    if (slot()) throw Stage3DError("Stage3DService already inited", 11112);
    // The constructor is private, so make_unique cannot be used. The slot is filled only after the
    // constructor returns, so a requestContext handler that calls instance() straight away gets
    // error 11111.
    slot().reset(new Stage3DService(stage));
    return *slot();
}

Stage3DService& Stage3DService::instance() {
    if (!slot()) throw Stage3DError("Stage3DService not inited", 11111);
    return *slot();
}

bool Stage3DService::inited() { return slot() != nullptr; }

// References obtained from init or instance dangle after this call; init may then be called again.
void Stage3DService::shutdown() { slot().reset(); }

Stage3DService::Stage3DService(const Stage3DStage& stage)
    : stage_(stage), size_(stage.width, stage.height),
      pixelsPerPoint_(stage.contentsScaleFactor > 0 ? stage.contentsScaleFactor : 1),
      root_(std::make_shared<S3DSprite>()) {
    if (stage_.requestContext) stage_.requestContext();
}

void Stage3DService::contextCreated(std::shared_ptr<display::RenderBackend> context, const std::string& driverInfo) {
    const bool restoration = context_ != nullptr;
    // The new context replaces one still held. GPU buffers belong to the context that made them,
    // so the batches reset theirs.
    if (restoration) {
        context_.reset();
        for (auto& b : batches_) b->resetBuffers();
    }
    programs_.clear();
    context_ = std::move(context);
    if (!context_) return;
    // Every kept texture gets a GPU texture of its size and uploads its bitmap.
    for (S3DTexture* t : textures_) t->setContext(context_.get());
    currTexture_ = 0;
    // Redraws without advancing the tree. Passing false also skips the dirty test, which would
    // leave an unchanged scene undrawn on the new context.
    if (restoration) render(false);
    hardwareAccelerationDisabled_ = driverInfo.rfind("Software", 0) == 0;
}

void Stage3DService::contextError() {
    context_.reset();
    for (S3DTexture* t : textures_) t->setContext(nullptr);
    if (stage_.requestContext) stage_.requestContext();
}

// Keys are "p" for a plain draw, "pa" with alpha and "pf" plus the filter's id with a filter,
// which makes withAlpha irrelevant. Map entries do not move, so a returned pointer stays valid
// until contextCreated clears the programs.
const S3DProgram* Stage3DService::getProgram(display::TextureHandle texture, bool withAlpha,
                                             const std::shared_ptr<S3DFilter>& filter) {
    if (!context_) return nullptr;
    if (texture != currTexture_) currTexture_ = texture;
    std::string key = "p";
    if (filter) {
        key += 'f';
        key += filter->id();
    } else if (withAlpha) {
        key += 'a';
    }
    auto it = programs_.find(key);
    if (it == programs_.end())
        it = programs_.emplace(key, S3DProgram{key, filter ? filter->program() : display::Program::Textured}).first;
    return &it->second;
}

std::shared_ptr<S3DTexture> Stage3DService::createTexture(std::shared_ptr<const display::Bitmap> bmd, const Size& size) {
    auto texture = std::make_shared<S3DTexture>(size, [this](S3DTexture* t) {
        textures_.erase(std::remove(textures_.begin(), textures_.end(), t), textures_.end());
    });
    // The list holds plain pointers and keeps no texture alive; the callback above takes the entry
    // out again.
    textures_.push_back(texture.get());
    texture->updateBmd(std::move(bmd));
    if (context_) texture->setContext(context_.get());
    return texture;
}

void Stage3DService::render(bool gotoNextFrame, display::Bitmap* bitmap) {
    if (!context_) return;
    if (gotoNextFrame) {
        root_->onEnterFrame();
        // Tested after onEnterFrame, because that call can change nodes. A requested bitmap forces
        // a draw even when nothing changed.
        if (!root_->dirty() && !bitmap) return;
    }
    display::RenderBackend& gl = *context_;
    const int pw = static_cast<int>(size_.width() * pixelsPerPoint_), ph = static_cast<int>(size_.height() * pixelsPerPoint_);
    gl.bindRenderTarget(0);
    gl.setViewport(0, 0, pw, ph);
    // Maps points to clip space: on a stage of 800 by 600 the x scale is 0.0025, so x 800 becomes
    // 2 - 1 = 1, and y -600 becomes -2 + 1 = -1.
    gl.setProjection(static_cast<float>(2 / size_.width()), static_cast<float>(2 / size_.height()), -1, 1);
    gl.setStencil(display::StencilMode::Off, 0);
    gl.clear(1, 1, 1, 1);
    gl.clearStencil();  // the batches' masks count on a zeroed stencil
    RenderList* quads = root_->render();
    if (!quads || quads->empty()) return;
    currentBatchesCount_ = 0;
    for (std::size_t i = 0; i < quads->size(); ++i) {
        const auto& q = (*quads)[i];
        // Depth falls by 0.001 per quad in tree order: quad 0 gets 0.5, quad 250 gets 0.25.
        q->setZ(static_cast<float>(0.5 - static_cast<double>(i) / 1000));
        // Only the latest batch is offered the quad, since an earlier one would draw it beneath
        // quads that precede it. A refused quad starts the next batch, reusing one from earlier
        // frames before a new one is made.
        if (currentBatchesCount_ > 0 && batches_[currentBatchesCount_ - 1]->add(q)) continue;
        if (currentBatchesCount_ == batches_.size()) batches_.push_back(std::make_unique<RenderBatch>());
        batches_[currentBatchesCount_++]->add(q);
    }
    const ProgramLookup lookup = [this](display::TextureHandle t, bool a, const std::shared_ptr<S3DFilter>& f) {
        return getProgram(t, a, f);
    };
    lastFrameBatches_.clear();
    for (unsigned i = 0; i < currentBatchesCount_; ++i) {
        lastFrameBatches_.push_back(batches_[i]->texturesCount());
        batches_[i]->draw(gl, lookup);
    }
    if (bitmap) {
        // GL reads the bottom row first.
        const int w = std::min(bitmap->width, pw), h = std::min(bitmap->height, ph);
        // Reads the top rows of the picture: with ph 600 and a bitmap 400 high, reading starts at
        // row 200, and output row 0 comes from row 399 of the result. This happens before present,
        // after which the framebuffer's content may be undefined.
        std::vector<uint8_t> rows = gl.readPixels(0, ph - h, w, h);
        if (rows.size() >= static_cast<std::size_t>(w) * h * 4) {
            for (int y = 0; y < h; ++y) {
                const uint8_t* src = &rows[static_cast<std::size_t>(h - 1 - y) * w * 4];
                std::copy(src, src + static_cast<std::size_t>(w) * 4,
                          bitmap->pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * bitmap->width * 4));
            }
        }
    }
    if (stage_.present) stage_.present();
    ++presented_;
    for (unsigned i = 0; i < currentBatchesCount_; ++i) batches_[i]->reset();
    currentBatchesCount_ = 0;
}

display::Bitmap Stage3DService::screenshot() {
    const int pw = static_cast<int>(size_.width() * pixelsPerPoint_), ph = static_cast<int>(size_.height() * pixelsPerPoint_);
    display::Bitmap big(pw, ph, 0xFFFFFFFF);
    // An empty scene or a missing context leaves the bitmap as filled, white like the clear
    // colour.
    if (context_) render(false, &big);
    if (pixelsPerPoint_ == 1) return big;
    const int w = static_cast<int>(size_.width()), h = static_cast<int>(size_.height());
    display::Bitmap small(w, h, 0xFFFFFFFF);
    // Takes one pixel per point without averaging: at 2 pixels per point, (3, 5) reads (6, 10).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            small.setPixel(x, y, big.getPixel(static_cast<int>(x * pixelsPerPoint_), static_cast<int>(y * pixelsPerPoint_)));
    return small;
}

}  // namespace game
