/*
 * Keeps a scroll position between 0 and the amount by which the content exceeds the view port,
 * moving it by jumps, finger drags and timed animations. Position changes go through
 * `setPosition`, which clamps them and reports only real ones. `begin` and `finish` share
 * `started_`, so a drag that passes into a throw gives one start and one completion. Touches must
 * arrive as began, moved, ended; a throw or animation then advances only through `advanceTime`.
 */
#include "ui/Scroller.h"

#include <algorithm>
#include <cmath>

namespace ui {

void Scroller::setViewport(double width, double height) {
    viewW_ = std::max(0.0, width);
    viewH_ = std::max(0.0, height);
    // Clamps the old position to the new limits: with content 500 wide and x at 300, widening the
    // view port from 200 to 300 pulls x back to 200 and fires `onScroll`.
    setPosition(x_, y_);
}

void Scroller::setContent(double width, double height) {
    contentW_ = std::max(0.0, width);
    contentH_ = std::max(0.0, height);
    setPosition(x_, y_);
}

double Scroller::maxHorizontalScrollPosition() const {
    return horizontalScrollPolicy == ScrollPolicy::Off ? 0 : std::max(0.0, contentW_ - viewW_);
}

double Scroller::maxVerticalScrollPosition() const {
    return verticalScrollPolicy == ScrollPolicy::Off ? 0 : std::max(0.0, contentH_ - viewH_);
}

bool Scroller::canScrollHorizontally() const {
    // `On` holds even when the content fits; the limit is then 0, so a drag is recognised but the
    // position stays put.
    return horizontalScrollPolicy == ScrollPolicy::On ||
           (horizontalScrollPolicy == ScrollPolicy::Auto && maxHorizontalScrollPosition() > 0);
}

bool Scroller::canScrollVertically() const {
    return verticalScrollPolicy == ScrollPolicy::On ||
           (verticalScrollPolicy == ScrollPolicy::Auto && maxVerticalScrollPosition() > 0);
}

double Scroller::clampX(double x) const { return std::clamp(x, 0.0, maxHorizontalScrollPosition()); }
double Scroller::clampY(double y) const { return std::clamp(y, 0.0, maxVerticalScrollPosition()); }

void Scroller::setPosition(double x, double y) {
    x = clampX(x);
    y = clampY(y);
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    if (onScroll) onScroll();
}

void Scroller::begin() {
    if (started_) return;
    started_ = true;
    if (onScrollStart) onScrollStart();
}

void Scroller::finish() {
    // Both flags are cleared before the callback runs, so a handler may start a new scroll without
    // having it cancelled here.
    animating_ = false;
    if (!started_) return;
    started_ = false;
    if (onScrollComplete) onScrollComplete();
}

void Scroller::scrollTo(double x, double y) {
    animating_ = false;
    setPosition(x, y);
    if (started_ && !dragging_) finish();
}

void Scroller::scrollToPosition(double x, double y, double seconds) {
    if (seconds <= 0) {
        scrollTo(x, y);
        return;
    }
    fromX_ = x_;
    fromY_ = y_;
    toX_ = clampX(x);
    toY_ = clampY(y);
    animTime_ = 0;
    animDuration_ = seconds;
    animating_ = true;
    // If an animation is already running, `started_` is still set and no second start is reported;
    // the new one sets out from the current position.
    begin();
}

void Scroller::stopScrolling() {
    if (animating_) finish();
}

void Scroller::touchBegan(double x, double y, int64_t ms) {
    touching_ = true;
    dragging_ = false;
    lastDragged_ = false;
    touchStartX_ = x;
    touchStartY_ = y;
    samples_.clear();
    samples_.push_back({x, y, ms});
    // A touch stops a throw where it stands.
    if (animating_) {
        animating_ = false;
        dragStartPosX_ = x_;
        dragStartPosY_ = y_;
        finish();
    }
}

void Scroller::touchMoved(double x, double y, int64_t ms) {
    if (!touching_) return;
    samples_.push_back({x, y, ms});
    while (samples_.size() > 4) samples_.pop_front();
    if (!dragging_) {
        // An axis that cannot scroll adds nothing to the drag distance: with only vertical
        // scrolling, a move of (20, 3) counts as 3 and stays below 8.
        double dx = canScrollHorizontally() ? x - touchStartX_ : 0;
        double dy = canScrollVertically() ? y - touchStartY_ : 0;
        if (std::hypot(dx, dy) < minimumDragDistance) return;
        dragging_ = true;
        // Follow the finger from here, without a jump of the slop.
        touchStartX_ = x;
        touchStartY_ = y;
        dragStartPosX_ = x_;
        dragStartPosY_ = y_;
        begin();
        // The move that crosses the threshold scrolls nothing. From y 100, a move to 90 sets the
        // new base and a further move to 85 scrolls by 5.
        return;
    }
    // Measured from the drag's base, not from the last move, so a finger that went past a limit
    // must come back as far before the content moves again.
    double nx = canScrollHorizontally() ? dragStartPosX_ - (x - touchStartX_) : x_;
    double ny = canScrollVertically() ? dragStartPosY_ - (y - touchStartY_) : y_;
    setPosition(nx, ny);
}

void Scroller::touchEnded(double x, double y, int64_t ms) {
    if (!touching_) return;
    // The release counts as a last move, which may itself start the drag, so `touching_` is
    // cleared only afterwards.
    touchMoved(x, y, ms);
    touching_ = false;
    if (!dragging_) return;
    dragging_ = false;
    lastDragged_ = true;
    // Velocity over the last samples, in units a millisecond (finger movement).
    const Sample& a = samples_.front();
    const Sample& b = samples_.back();
    double dt = static_cast<double>(std::max<int64_t>(b.ms - a.ms, 1));
    double vx = canScrollHorizontally() ? -(b.x - a.x) / dt : 0;
    double vy = canScrollVertically() ? -(b.y - a.y) / dt : 0;
    double speed = std::hypot(vx, vy);
    if (speed < minimumThrowVelocity || decelerationRate <= 0 || decelerationRate >= 1) {
        finish();
        return;
    }
    // Speed decays by the rate each millisecond: the distance is v / -ln(rate),
    // and the throw lasts until the speed falls below the threshold.
    double k = -std::log(decelerationRate);
    // At rate 0.998, k is about 0.002; a speed of 1 with threshold 0.05 gives ln(20) / k, about
    // 1500 ms, and a distance of about 500.
    double durationMs = std::log(speed / minimumThrowVelocity) / k;
    double tx = x_ + vx / k, ty = y_ + vy / k;
    fromX_ = x_;
    fromY_ = y_;
    toX_ = clampX(tx);
    toY_ = clampY(ty);
    animTime_ = 0;
    animDuration_ = std::max(0.05, durationMs / 1000.0);
    // `begin` is not needed, as the drag left `started_` set. The 0.05 s minimum keeps the divisor
    // in `advanceTime` above zero when the speed equals the threshold.
    animating_ = true;
}

void Scroller::advanceTime(double seconds) {
    if (!animating_) return;
    animTime_ += seconds;
    double t = std::min(1.0, animTime_ / animDuration_);
    // Half the time covers 1 - 0.125 = 0.875 of the way; at t = 1 the position is exactly the
    // target.
    double e = 1 - std::pow(1 - t, 3);  // ease out
    setPosition(fromX_ + (toX_ - fromX_) * e, fromY_ + (toY_ - fromY_) * e);
    if (t >= 1) finish();
}

}  // namespace ui
