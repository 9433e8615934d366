/*
 * Chooses the controller for a page and wraps a plain page in one that slides in. The state goes
 * from idle through movingIn_ to movedIn_, and the inner page starts only in onMovedIn(). That is
 * reached when the slide completes, at once when there are no tweens, or from gotoFinish() during
 * the slide.
 */
#include "comics/FrameOverlayController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "comics/FrameControllerFactory.h"
#include "screen/stage3d/StarlingEnv.h"

namespace game {

namespace {
// Runs in the initializer list ahead of the read of *config.overlay, which would be undefined on
// an empty optional.
const FrameConfig& checked(const FrameConfig& config) {
    if (!config.overlay) throw std::invalid_argument("Invalid frame config, overlay section doesn't exists");
    return config;
}
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

std::unique_ptr<IFrameController> FrameControllerFactory::create(const FrameConfig& frameConfig,
                                                                 const IFrameConfigProvider& frameConfigProvider) {
    if (frameConfig.overlay) return std::make_unique<FrameOverlayController>(frameConfig, frameConfigProvider);
    return std::make_unique<FrameController>(frameConfig, frameConfigProvider);
}

FrameOverlayController::FrameOverlayController(const FrameConfig& config, const IFrameConfigProvider& provider)
    : inner_(checked(config), provider), overlay_(*config.overlay) {}

FrameOverlayController::~FrameOverlayController() { destroy(); }

std::shared_ptr<display::DisplayObject> FrameOverlayController::getView() {
    if (!container_ && !destroyed_) {
        // An edge the document leaves out stands at the page's left side.
        const double xTop = finiteOr(overlay_.xTop, 0), xBottom = finiteOr(overlay_.xBottom, 0);
        overlayView_ = std::make_shared<OverlayView>(xTop, xBottom, FRAME_WIDTH, FRAME_HEIGHT);
        overlayView_->addView(inner_.getView());
        // The page starts just beyond the right edge.
        overlayView_->setX(float(FRAME_WIDTH - std::min(xTop, xBottom)));
        overlayView_->setBarTrack(1);
        container_ = std::make_shared<display::Sprite>();
        container_->addChild(overlayView_);
    }
    return container_;
}

void FrameOverlayController::play() {
    if (movingIn_ || movedIn_ || destroyed_) return;
    getView();
    movingIn_ = true;
    auto tweens = StarlingEnv::tweens();
    if (onShift_ && overlay_.shiftPreviousFrame != 0 && std::isfinite(overlay_.shiftPreviousFrame)) {
        const double delay = std::clamp(finiteOr(overlay_.shiftPreviousFrameDelay, 0), 0.0, SLIDE_TIME);
        // The shift gets the time left after its delay, so it ends together with the slide: a
        // delay of 0.3 leaves 0.6, and one above 0.9 is cut to 0.9 and leaves 0.
        onShift_(overlay_.shiftPreviousFrame, delay, SLIDE_TIME - delay);
    }
    if (!tweens) {
        overlayView_->setX(0);
        onMovedIn();
        return;
    }
    // The accessors hold the view weakly and do nothing once it is gone. onComplete holds a bare
    // this, so destroy() has to kill the slide.
    std::weak_ptr<OverlayView> weak = overlayView_;
    slide_ = tweens->to(overlayView_, SLIDE_TIME)
                 .ease(tween::Ease::linear())
                 .prop("x", [weak] { auto v = weak.lock(); return v ? double(v->x()) : 0.0; },
                       [weak](double v) { if (auto o = weak.lock()) o->setX(float(v)); }, 0.0)
                 .onComplete([this] { onMovedIn(); });
}

void FrameOverlayController::onMovedIn() {
    slide_ = tween::Tween();
    movingIn_ = false;
    movedIn_ = true;
    inner_.play();
}

void FrameOverlayController::gotoFinish() {
    if (destroyed_) return;
    // A call during the slide puts the page in place and starts it before finishing it. The order
    // matters: once the inner page is finished, its play() returns at once. Before play() neither
    // flag is set and the call does nothing.
    if (movingIn_) {
        slide_.kill();
        overlayView_->setX(0);
        overlayView_->setBarTrack(1);
        onMovedIn();
    }
    if (movedIn_) inner_.gotoFinish();
}

void FrameOverlayController::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    slide_.kill();
    onShift_ = nullptr;
    inner_.destroy();
    if (container_) container_->removeFromParent(true);
    container_.reset();
    overlayView_.reset();
}

}  // namespace game
