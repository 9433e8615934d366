/*
 * Drives the pages: setCurrentFrame takes over a page and wires its callbacks, start or
 * onNextButton then plays it, and the page calls back for bubbles, the next button and the shift
 * of earlier pages. The front of frames_ is the current page and the pages under an overlay follow
 * it, while bubbles_ is emptied at every page change. Once destroy has run, start and the two
 * input handlers do nothing.
 */
#include "comics/ComicsController.h"

#include "comics/BubbleController.h"
#include "comics/FrameControllerFactory.h"
#include "screen/stage3d/StarlingEnv.h"

namespace game {

ComicsController::ComicsController(const runtime::Json& config, Env env)
    : env_(std::move(env)), provider_(FrameConfigProvider::fromObject(config)) {
    view_ = std::make_shared<ComicsView>();
    view_->setOnNextButton([this] { onNextButton(); });
    view_->setOnRewind([this] { onRewind(); });
    view_->setScreenSize(env_.screenWidth, env_.screenHeight);
    frameNum_ = 1;
    // With no page to start from, frames_ stays empty: start then only reports the opening, and
    // the first press of the next button closes the comics.
    if (const FrameConfig* first = provider_.getConfig(provider_.getFirstFrameId()))
        setCurrentFrame(FrameControllerFactory::create(*first, provider_));
}

ComicsController::~ComicsController() { destroy(); }

void ComicsController::action(const char* type, int frameNum) {
    if (onAction_) onAction_(ComicsAction{type, frameNum});
}

void ComicsController::start() {
    if (destroyed_) return;
    action(ComicsAction::OPENED);
    if (IFrameController* frame = currentFrame()) frame->play();
}

void ComicsController::dropFrames() {
    // The shifts move the views of the pages dropped below, so they are stopped first.
    for (auto& shift : shifts_) shift.kill();
    shifts_.clear();
    while (!frames_.empty()) {
        std::unique_ptr<IFrameController> frame = std::move(frames_.front());
        frames_.pop_front();
        // Copied before destroy, because the art may be released only after the page using it is
        // gone.
        const std::string resource = frame->resourceName();
        frame->destroy();
        if (!resource.empty() && env_.releaseResource) env_.releaseResource(resource);
    }
}

void ComicsController::setCurrentFrame(std::unique_ptr<IFrameController> frame) {
    view_->hideNextButton();
    const bool overlay = frame->isOverlay();
    if (!overlay) dropFrames();
    for (auto& bubble : bubbles_) bubble->destroy();
    bubbles_.clear();
    IFrameController* raw = frame.get();
    frames_.push_front(std::move(frame));
    // The callbacks must be in place before the caller plays the page, or its first bubbles would
    // be lost.
    raw->setOnBubble([this](const BubbleConfig& config, bool animate) { onBubble(config, animate); });
    raw->setOnTimeForNextButton([this] { view_->showNextButton(); });
    raw->setOnPreviousFramesShift([this](double shift, double delay, double time) {
        onPreviousFramesShift(shift, delay, time);
    });
    view_->showFrame(raw->getView(), overlay);
}

void ComicsController::onBubble(const BubbleConfig& config, bool animate) {
    auto bubble = std::make_unique<BubbleController>(config);
    view_->showBubble(bubble->getView());
    // The raw pointer stays valid when bubbles_ grows, since only the owning pointers move.
    IBubbleController* raw = bubble.get();
    bubbles_.push_back(std::move(bubble));
    if (animate)
        raw->play();
    else
        raw->gotoFinish();
}

void ComicsController::onPreviousFramesShift(double shift, double delay, double time) {
    auto tweens = StarlingEnv::tweens();
    // Index 0 is the page sliding in, so only the pages behind it move.
    for (std::size_t i = 1; i < frames_.size(); ++i) {
        std::shared_ptr<display::DisplayObject> view = frames_[i]->getView();
        if (!view) continue;
        const double end = view->x() + shift;
        // Without a tween engine the view jumps to its end at once, ignoring delay and time.
        if (!tweens) {
            view->setX(float(end));
            continue;
        }
        std::weak_ptr<display::DisplayObject> weak = view;
        shifts_.push_back(tweens->to(view, time)
                              .ease(tween::Ease::linear())
                              .delay(delay)
                              .prop("x", [weak] { auto v = weak.lock(); return v ? double(v->x()) : 0.0; },
                                    [weak](double v) { if (auto o = weak.lock()) o->setX(float(v)); }, end));
    }
}

void ComicsController::onNextButton() {
    if (destroyed_) return;
    IFrameController* current = currentFrame();
    // The next page is made while the current one still exists; setCurrentFrame may destroy that
    // one, so `current` must not be used after it.
    std::unique_ptr<IFrameController> next = current ? current->getNextFrame() : nullptr;
    if (next) {
        ++frameNum_;
        action(ComicsAction::GO_TO_FRAME, frameNum_);
        IFrameController* raw = next.get();
        setCurrentFrame(std::move(next));
        raw->play();
        return;
    }
    action(ComicsAction::CLOSED);
    if (onFinish_) {
        // The handler may destroy this controller.
        auto finish = onFinish_;
        // Runs from a local copy and comes last, as no member may be touched once the handler has
        // returned.
        finish();
    }
}

void ComicsController::onRewind() {
    if (destroyed_) return;
    for (auto& bubble : bubbles_) bubble->gotoFinish();
    if (IFrameController* frame = currentFrame()) frame->gotoFinish();
}

void ComicsController::destroy() {
    if (destroyed_) return;
    // Set before the teardown, so that a nested call, or the later one from the destructor,
    // returns at once.
    destroyed_ = true;
    for (auto& bubble : bubbles_) bubble->destroy();
    bubbles_.clear();
    dropFrames();
    if (view_) {
        view_->removeFromParent(true);
        view_->dispose();
    }
    onFinish_ = nullptr;
    onAction_ = nullptr;
}

}  // namespace game
