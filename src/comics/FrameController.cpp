#include "comics/FrameController.h"

#include "comics/FrameControllerFactory.h"
#include "display/DisplayEvent.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

FrameController::FrameController(const FrameConfig& config, const IFrameConfigProvider& provider)
    : config_(config), provider_(provider), tracker_(config) {
    tracker_.setOnBubbleTracked([this](const BubbleConfig& bubble, bool animate) {
        if (onBubble_) onBubble_(bubble, animate);
    });
}

FrameController::~FrameController() { destroy(); }

std::shared_ptr<display::DisplayObject> FrameController::getView() {
    if (!clip_ && !destroyed_) {
        clip_ = SMovieClip::create(config_.linkage);
        if (!clip_) {
            // A page whose art is missing stands as an empty page that ends at once.
            if (!placeholder_) placeholder_ = std::make_shared<display::Sprite>();
            return placeholder_;
        }
        clip_->setSkipFrames(false);
        clip_->setLoop(false);
        clip_->setTouchGroup(true);
        clip_->stop(true);
    }
    return clip_;
}

anim::MovieClip* FrameController::timingTarget() const {
    if (!clip_) return nullptr;
    if (config_.isComplex)
        if (anim::MovieClip* inner = clip_->clip("frame")) return inner;
    return clip_.get();
}

void FrameController::play() {
    if (playing_ || finished_ || destroyed_) return;
    getView();
    playing_ = true;
    if (!clip_) {
        // Nothing to play: the page is over at once, and the player moves on with a tap.
        finished_ = true;
        if (onTimeForNextButton_) onTimeForNextButton_();
        return;
    }
    clip_->play(true);
    frameListener_ = clip_->addEventListener(display::DisplayEvent::ENTER_FRAME, [this](runtime::Event&) { onDisplayFrame(); });
}

void FrameController::onDisplayFrame() {
    if (!playing_ || finished_) return;
    anim::MovieClip* target = timingTarget();
    if (!target) return;
    const int frame = target->currentFrame();
    const int total = target->totalFrames();
    tracker_.updateFrame(frame);
    if (finished_ || destroyed_) return;  // a handler may have ended the page
    // The next button comes 60 frames before the end, or with the page's last
    // bubble when that comes later, so that the player is not asked on before
    // the page has said everything.
    if (!nextCalled_ && total > NEXT_BUTTON_FRAMES_BEFORE_END && frame >= total - NEXT_BUTTON_FRAMES_BEFORE_END &&
        tracker_.remaining() == 0) {
        nextCalled_ = true;
        if (onTimeForNextButton_) onTimeForNextButton_();
        if (finished_ || destroyed_) return;
    }
    if (frame == total) {
        clip_->stop(true);
        stopListening();
        finished_ = true;
    }
}

void FrameController::gotoFinish() {
    if (finished_ || destroyed_) return;
    finished_ = true;
    // The clip plays on to its last frame; only the checks stop.
    stopListening();
    if (onTimeForNextButton_) onTimeForNextButton_();
    tracker_.gotoFinish();
}

std::unique_ptr<IFrameController> FrameController::getNextFrame() {
    if (config_.isFinal) return nullptr;
    const FrameConfig* next = provider_.getConfig(config_.nextFrameId);
    if (!next) return nullptr;
    return FrameControllerFactory::create(*next, provider_);
}

void FrameController::stopListening() {
    if (clip_ && frameListener_) clip_->removeEventListener(frameListener_);
    frameListener_ = 0;
}

void FrameController::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    stopListening();
    onBubble_ = nullptr;
    onTimeForNextButton_ = nullptr;
    if (clip_) {
        clip_->removeFromParent(true);
        clip_.reset();
    }
    if (placeholder_) placeholder_->removeFromParent(true);
    placeholder_.reset();
    tracker_.destroy();
}

}  // namespace game
