#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/utils/Size.h"
#include "display/Bitmap.h"
#include "display/RenderBackend.h"
#include "graphics/batch/Atlas.h"
#include "graphics/batch/RenderBatch.h"
#include "graphics/batch/S3DDisplayObject.h"

namespace game {

// Misuse of the batch renderer's service, with its code.
class Stage3DError : public std::logic_error {
public:
    Stage3DError(const std::string& message, int code) : std::logic_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// What the batch renderer is given of the stage: its size in points, its
// pixels per point, and a way to ask for a GPU context (which arrives through
// `contextCreated`).
struct Stage3DStage {
    double width = 0;
    double height = 0;
    double contentsScaleFactor = 1;
    std::function<void()> requestContext;
    // Shows the frame drawn into the window's framebuffer.
    std::function<void()> present;
};

// A small batch renderer of its own beside the display list: a tree of nodes
// flattened each frame into quads, drawn in as few batches as possible on one
// GPU context. Nothing in the game starts it; a host calls `init` once and
// `render` once per frame.
//
// Coordinates: x from 0 (left) to the stage's width; y from 0 (top) down to
// −height: the y axis points up.
class Stage3DService {
public:
    // Throws Stage3DError "Stage3DService already inited" (11112) on a second call.
    static Stage3DService& init(const Stage3DStage& stage);
    // Throws Stage3DError "Stage3DService not inited" (11111) before `init`.
    static Stage3DService& instance();
    static bool inited();
    // Ends the service (tests and hosts that start again).
    static void shutdown();

    S3DSprite& root() { return *root_; }
    const std::shared_ptr<S3DSprite>& sharedRoot() const { return root_; }

    // A GPU context is there: the first one, or a new one after a loss.
    void contextCreated(std::shared_ptr<display::RenderBackend> context, const std::string& driverInfo);
    // The context failed: it is forgotten and a new one asked for.
    void contextError();
    bool hasContext() const { return context_ != nullptr; }

    // Advances and draws one frame; with `bitmap`, copies the picture into it.
    void render(bool gotoNextFrame = true, display::Bitmap* bitmap = nullptr);
    // The current picture at the stage's size in points.
    display::Bitmap screenshot();

    std::shared_ptr<S3DTexture> createTexture(std::shared_ptr<const display::Bitmap> bmd, const Size& size);
    bool hardwareAccelerationDisabled() const { return hardwareAccelerationDisabled_; }
    const S3DProgram* getProgram(display::TextureHandle texture, bool withAlpha = false,
                                 const std::shared_ptr<S3DFilter>& filter = nullptr);

    const Size& size() const { return size_; }
    double pixelsPerPoint() const { return pixelsPerPoint_; }
    unsigned currentBatchesCount() const { return currentBatchesCount_; }
    unsigned totalBatchesCount() const { return static_cast<unsigned>(batches_.size()); }
    const std::vector<std::unique_ptr<RenderBatch>>& batches() const { return batches_; }
    // Frames presented so far.
    int presentedFrames() const { return presented_; }
    std::size_t textureCount() const { return textures_.size(); }
    std::size_t programCount() const { return programs_.size(); }
    // Quads per batch of the last drawn frame.
    const std::vector<unsigned>& lastFrameBatches() const { return lastFrameBatches_; }

private:
    explicit Stage3DService(const Stage3DStage& stage);

    Stage3DStage stage_;
    Size size_;
    double pixelsPerPoint_ = 1;
    std::shared_ptr<display::RenderBackend> context_;
    std::shared_ptr<S3DSprite> root_;
    std::vector<std::unique_ptr<RenderBatch>> batches_;
    unsigned currentBatchesCount_ = 0;
    std::map<std::string, S3DProgram> programs_;
    display::TextureHandle currTexture_ = 0;
    std::vector<S3DTexture*> textures_;
    bool hardwareAccelerationDisabled_ = true;
    int presented_ = 0;
    std::vector<unsigned> lastFrameBatches_;
};

}  // namespace game
