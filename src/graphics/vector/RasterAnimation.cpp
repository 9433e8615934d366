/*
 * Steps through prepared frames by swapping the bitmap of a single child. Playing, stepping and
 * jumping all end in showFrame, which handles wrapping, the end of a one-time run and the
 * placement. Frame numbers start at 1, while indexes into frames_ start at 0.
 */
#include "graphics/vector/RasterAnimation.h"

namespace game {

RasterAnimation::RasterAnimation(std::vector<std::shared_ptr<FrameData>> frames, std::string animationName,
                                 bool useEnterFrame)
    : frames_(std::move(frames)), animationName_(std::move(animationName)) {
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const std::string& label = frames_[i]->label();
        // The first frame with a label wins: labels "", "run", "run" give run = 2.
        if (!label.empty() && !labels_.count(label)) labels_[label] = static_cast<int>(i) + 1;
    }
    showFrame(1);
    if (useEnterFrame) play();
}

void RasterAnimation::playOnce(std::function<void()> onComplete) {
    // The run goes on from the current frame; nothing is rewound here.
    once_ = true;
    onComplete_ = std::move(onComplete);
    playing_ = true;
}

void RasterAnimation::loopByLabel(const std::string& label) {
    auto it = labels_.find(label);
    loopFrame_ = it == labels_.end() ? 1 : it->second;
}

std::shared_ptr<FrameData> RasterAnimation::currentFrameData() const {
    if (currentFrame_ < 1 || currentFrame_ > totalFrames()) return nullptr;
    return frames_[static_cast<std::size_t>(currentFrame_ - 1)];
}

std::string RasterAnimation::currentLabel() const {
    auto f = currentFrameData();
    return f ? f->label() : std::string();
}

void RasterAnimation::showFrame(int i) {
    if (once_ && i > totalFrames()) {
        playing_ = false;
        once_ = false;
        // The flags and the stored callback are cleared before the call, so a callback that starts
        // another playOnce keeps its new settings.
        auto done = std::move(onComplete_);
        onComplete_ = nullptr;
        if (done) done();
        return;
    }
    // With 10 frames and loopFrame_ 4, both 11 and 0 become 4.
    if (i < 1 || i > totalFrames()) i = loopFrame_;
    // Still out of range only when there are no frames, for instance after destroy.
    if (i < 1 || i > totalFrames()) return;
    const auto& frame = frames_[static_cast<std::size_t>(i - 1)];
    if (!bitmap_) {
        bitmap_ = std::make_shared<vector::Bitmap>();
        addChild(bitmap_);
    }
    bitmap_->setBitmapData(frame->bmd());
    bitmap_->setSmoothing(true);
    // Just below 1: the bitmap is then drawn filtered, never snapped to pixels.
    bitmap_->setScaleX(0.99999999f);
    bitmap_->setScaleY(0.99999999f);
    bitmap_->setX(static_cast<float>(frame->x()));
    bitmap_->setY(static_cast<float>(frame->y()));
    currentFrame_ = i;
}

void RasterAnimation::advanceFrame() {
    if (playing_) showFrame(currentFrame_ + 1);
    vector::Sprite::advanceFrame();
}

void RasterAnimation::destroy() {
    playing_ = false;
    onComplete_ = nullptr;
    if (bitmap_) bitmap_->setBitmapData(nullptr);
    frames_.clear();
}

}  // namespace game
