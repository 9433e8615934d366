/*
 * Moves one bubble through flight, expansion and finish. `play` tweens the view to its place and
 * then calls `expandOnce`; `gotoFinish` drops the flight and expands at once. The three flags
 * record the phase, and `finished_` is set only by the view's expand callback.
 */
#include "comics/BubbleController.h"

#include <cmath>

#include "core/localization/Localization.h"
#include "screen/stage3d/StarlingEnv.h"

namespace game {

namespace {
// Keeps NaN and infinities from the config out of the view's geometry and the tween.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

BubbleController::BubbleController(BubbleConfig config) : config_(std::move(config)) {
    view_ = std::make_shared<BubbleView>(finiteOr(config_.size.x, 0), finiteOr(config_.size.y, 0),
                                         config_.expandsLeft());
    view_->setTail(config_.tail, config_.tailReverse, finiteOr(config_.tailOffset, 0));
    // A start x of 100 is placed at 66.7, and the starting scale is 0.6 * 0.667, about 0.4.
    view_->setX(float(finiteOr(config_.startPosition.x, 0) * SCALE));
    view_->setY(float(finiteOr(config_.startPosition.y, 0) * SCALE));
    view_->setScale(float(START_SCALE * SCALE));
}

// The flight's completion handler holds a raw `this`, so the tween must not outlive the
// controller.
BubbleController::~BubbleController() { flight_.kill(); }

std::string BubbleController::text() const { return config_.loc.empty() ? std::string() : loc(config_.loc); }

void BubbleController::play() {
    // Repeated calls are ignored: a bubble plays once.
    if (flying_ || expanding_ || finished_) return;
    flying_ = true;
    const double x = finiteOr(config_.showPosition.x, 0) * SCALE, y = finiteOr(config_.showPosition.y, 0) * SCALE;
    const double time = finiteOr(config_.flyTime, 0);
    auto tweens = StarlingEnv::tweens();
    // Without tweens or a positive fly time the bubble jumps to its place and starts widening.
    if (!tweens || time <= 0) {
        view_->setX(float(x));
        view_->setY(float(y));
        view_->setScale(float(SCALE));
        flying_ = false;
        expandOnce();
        return;
    }
    // The getters and setters hold the view weakly, so they do nothing harmful once it is gone.
    std::weak_ptr<BubbleView> weak = view_;
    auto getter = [weak](float (display::DisplayObject::*get)() const) {
        return [weak, get] { auto v = weak.lock(); return v ? double(((*v).*get)()) : 0.0; };
    };
    flight_ = tweens->to(view_, time)
                  .prop("x", getter(&display::DisplayObject::x),
                        [weak](double v) { if (auto b = weak.lock()) b->setX(float(v)); }, x)
                  .prop("y", getter(&display::DisplayObject::y),
                        [weak](double v) { if (auto b = weak.lock()) b->setY(float(v)); }, y)
                  .prop("scale", getter(&display::DisplayObject::scaleX),
                        [weak](double v) { if (auto b = weak.lock()) b->setScale(float(v)); }, SCALE)
                  .onComplete([this] {
                      flight_ = tween::Tween();
                      flying_ = false;
                      expandOnce();
                  });
}

void BubbleController::expandOnce() {
    // Set before `expand`, which may run the callback before it returns; set afterwards, the flag
    // would stay true on a finished bubble.
    expanding_ = true;
    view_->expand(EXPAND_TIME, text(), [this] {
        expanding_ = false;
        finished_ = true;
    });
}

void BubbleController::gotoFinish() {
    // Works from any earlier phase, even before `play`, and does nothing on a finished bubble.
    if (finished_) return;
    flight_.kill();
    flight_ = tween::Tween();
    flying_ = false;
    view_->setX(float(finiteOr(config_.showPosition.x, 0) * SCALE));
    view_->setY(float(finiteOr(config_.showPosition.y, 0) * SCALE));
    view_->setScale(float(SCALE));
    expanding_ = true;
    // A time of 0 makes the view stop its own widening tween and finish within this call.
    view_->expand(0, text(), [this] {
        expanding_ = false;
        finished_ = true;
    });
}

void BubbleController::destroy() {
    flight_.kill();
    if (view_) {
        view_->removeFromParent(true);
    }
}

}  // namespace game
