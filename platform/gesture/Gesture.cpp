/*
 * Turns the touches of one target into state changes reported through `onState`. The base class
 * keeps the map of fingers and their centre up to date, then passes the touch to a hook that each
 * recognizer overrides; the hook decides by calling `setState`. Once a state is terminal the hooks
 * stay silent, but fingers are still recorded, so the gesture returns to Possible when the last
 * one lifts.
 */
#include "gesture/Gesture.h"

#include <cmath>

namespace gesture {

const char* stateName(GestureState s) {
    switch (s) {
        case GestureState::Possible: return "possible";
        case GestureState::Began: return "began";
        case GestureState::Changed: return "changed";
        case GestureState::Ended: return "ended";
        case GestureState::Recognized: return "recognized";
        case GestureState::Failed: return "failed";
        case GestureState::Cancelled: return "cancelled";
    }
    return "?";
}

bool Gesture::terminal() const {
    return state_ == GestureState::Ended || state_ == GestureState::Recognized || state_ == GestureState::Failed ||
           state_ == GestureState::Cancelled;
}

// A repeated state is not reported, except Changed, which stands for a new step each time. The
// state is stored before the callback, so a handler reads the new one.
void Gesture::setState(GestureState s) {
    if (state_ == s && s != GestureState::Changed) return;
    state_ = s;
    if (onState) onState(*this, s);
}

// Takes the plain average: fingers at (10, 20) and (30, 40) give (20, 30). With no fingers left
// the last centre stays readable.
void Gesture::updateLocation() {
    if (touches_.empty()) return;
    double x = 0, y = 0;
    for (const auto& [id, t] : touches_) {
        x += t.x;
        y += t.y;
    }
    locationX_ = x / static_cast<double>(touches_.size());
    locationY_ = y / static_cast<double>(touches_.size());
}

void Gesture::touchBegan(const Touch& t) {
    if (!enabled) return;
    if (terminal() && touches_.empty()) reset();
    if (touches_.empty()) firstTouch_ = t;
    touches_[t.id] = t;
    updateLocation();
    if (!terminal()) onTouchBegan(t);
}

void Gesture::touchMoved(const Touch& t) {
    auto it = touches_.find(t.id);
    if (it == touches_.end()) return;
    it->second = t;
    updateLocation();
    if (!terminal()) onTouchMoved(t);
}

void Gesture::touchEnded(const Touch& t) {
    auto it = touches_.find(t.id);
    if (it == touches_.end()) return;
    it->second = t;
    updateLocation();
    if (!terminal()) onTouchEnded(t);
    // Erased only after the hook, which therefore still counts the lifting finger in `touches()`.
    touches_.erase(t.id);
    if (touches_.empty() && terminal()) reset();
}

void Gesture::cancel() {
    // Only a gesture in Began or Changed reports Cancelled; one still Possible is reset without a
    // callback.
    if (state_ == GestureState::Began || state_ == GestureState::Changed) setState(GestureState::Cancelled);
    touches_.clear();
    reset();
}

void Gesture::reset() {
    state_ = GestureState::Possible;
    onReset();
}

// Tap ---------------------------------------------------------------------------

void TapGesture::onTouchBegan(const Touch& t) {
    if (touches().size() > 1) setState(GestureState::Failed);
}

void TapGesture::onTouchMoved(const Touch& t) {
    if (std::hypot(t.x - firstTouch().x, t.y - firstTouch().y) > slop) setState(GestureState::Failed);
}

void TapGesture::onTouchEnded(const Touch& t) {
    bool near = std::hypot(t.x - firstTouch().x, t.y - firstTouch().y) <= slop;
    bool quick = t.timeMs - firstTouch().timeMs <= maxTapDurationMs;
    setState(near && quick ? GestureState::Recognized : GestureState::Failed);
}

// Swipe -------------------------------------------------------------------------

void SwipeGesture::onTouchBegan(const Touch& t) {
    if (touches().size() > 1) setState(GestureState::Failed);
}

void SwipeGesture::onTouchMoved(const Touch& t) {
    int64_t elapsed = t.timeMs - firstTouch().timeMs;
    if (elapsed > maxDurationMs) {
        setState(GestureState::Failed);
        return;
    }
    double dx = t.x - firstTouch().x, dy = t.y - firstTouch().y;
    bool horizontal = std::fabs(dx) >= std::fabs(dy);
    double along = horizontal ? std::fabs(dx) : std::fabs(dy);
    if (along < minOffset) return;
    // At least 1 ms, so two samples with the same time do not divide by zero. A stroke of 40 units
    // in 40 ms gives 1.0 and passes the default 0.8; in 100 ms it gives 0.4 and the swipe stays
    // Possible.
    double velocity = along / static_cast<double>(std::max<int64_t>(elapsed, 1));
    if (velocity < minVelocity) return;
    unsigned dir = horizontal ? (dx > 0 ? RIGHT : LEFT) : (dy > 0 ? DOWN : UP);
    if (!(direction & dir)) {
        setState(GestureState::Failed);
        return;
    }
    // Set before the state changes, so that the `onState` handler can read the stroke.
    offsetX = horizontal ? dx : 0;
    offsetY = horizontal ? 0 : dy;
    setState(GestureState::Recognized);
}

void SwipeGesture::onTouchEnded(const Touch& t) {
    onTouchMoved(t);
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

// Pan ---------------------------------------------------------------------------

void PanGesture::onTouchBegan(const Touch& t) {
    // The centre already counts the new finger, so its arrival does not show up as movement in the
    // next step.
    lastX_ = locationX();
    lastY_ = locationY();
}

void PanGesture::onTouchMoved(const Touch& t) {
    if (state() == GestureState::Possible) {
        // `lastX_` and `lastY_` stay put within the slop, so the first step holds the whole way:
        // one finger going from x 100 to 110 reports nothing, at 120 Began with offset 20, at 125
        // Changed with 5.
        if (std::hypot(t.x - firstTouch().x, t.y - firstTouch().y) <= slop) return;
        offsetX = locationX() - lastX_;
        offsetY = locationY() - lastY_;
        lastX_ = locationX();
        lastY_ = locationY();
        setState(GestureState::Began);
        return;
    }
    offsetX = locationX() - lastX_;
    offsetY = locationY() - lastY_;
    lastX_ = locationX();
    lastY_ = locationY();
    setState(GestureState::Changed);
}

void PanGesture::onTouchEnded(const Touch& t) {
    if (touches().size() > 1) return;  // other fingers carry on
    if (state() == GestureState::Began || state() == GestureState::Changed) setState(GestureState::Ended);
    else setState(GestureState::Failed);
}

}  // namespace gesture
