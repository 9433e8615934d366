/*
 * Turns a value in a range into a thumb position along a track, and touches back into values.
 * Every change goes through setValue(), which clamps, snaps to the step and announces the result;
 * draw() then places the thumb from the stored value. Touch handling reads the thumb's current
 * place and size, so it depends on an earlier layout.
 */
#include "ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "display/Mesh.h"
#include "display/TouchEvent.h"

namespace ui {

ScrollBar::ScrollBar() {
    addEventListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) { onTouch(e); });
}

void ScrollBar::setRange(double minimum, double maximum) {
    minimum_ = minimum;
    // An inverted range collapses to the single value `minimum`, because std::clamp needs its low
    // bound not above its high one.
    maximum_ = std::max(minimum, maximum);
    setValue(value_);
    invalidate();
}

void ScrollBar::setValue(double value) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, minimum_, maximum_);
    // Steps count from the minimum, and rounding can overshoot the end, hence the second clamp.
    // With range 0 to 10 and step 4, a value of 10 rounds to 12 and is clamped back to 10.
    if (step > 0) value = minimum_ + std::round((value - minimum_) / step) * step;
    value = std::clamp(value, minimum_, maximum_);
    if (value == value_) return;
    value_ = value;
    invalidate();
    dispatchEventWith(CHANGE);
}

void ScrollBar::draw() {
    // The skins are made once, on the first draw, so a factory set after that has no effect on an
    // existing track or thumb.
    if (!track_) {
        track_ = minimumTrackFactory ? minimumTrackFactory() : std::make_shared<display::Quad>(8, 8, 0x333333);
        if (track_) addChildAt(track_, 0);
    }
    if (!thumb_) {
        thumb_ = thumbFactory ? thumbFactory() : std::make_shared<display::Quad>(8, 8, 0xCCCCCC);
        if (thumb_) addChild(thumb_);
    }
    if (track_ && controlWidth() > 0 && controlHeight() > 0) {
        track_->setX(0);
        track_->setY(0);
        track_->setWidth(controlWidth());
        track_->setHeight(controlHeight());
    }
    if (thumb_) layoutThumb();
}

void ScrollBar::layoutThumb() {
    const double range = maximum_ - minimum_;
    // Written as a negated test so that a NaN range hides the thumb too.
    if (!(range > 0) || !std::isfinite(range) || !isEnabled()) {
        thumb_->setVisible(false);
        return;
    }
    thumb_->setVisible(true);
    const double part = (value_ - minimum_) / range;
    // With range 300 and page 100 the share is 100 / 400 = 0.25: in 200 of free length the thumb
    // is 50 long and travels 150, so value 150 puts it at 75. A page of 0 leaves the thumb its own
    // size.
    const double pageShare = page > 0 ? page / (range + page) : 0;
    if (direction == Direction::Vertical) {
        const float free = controlHeight() - paddingTop - paddingBottom;
        if (pageShare > 0) thumb_->setHeight(std::max(8.0f, static_cast<float>(free * pageShare)));
        const float travel = std::max(0.0f, free - thumb_->height());
        thumb_->setX(paddingLeft + (controlWidth() - paddingLeft - paddingRight - thumb_->width()) / 2);
        thumb_->setY(paddingTop + std::clamp(static_cast<float>(travel * part), 0.0f, travel));
    } else {
        const float free = controlWidth() - paddingLeft - paddingRight;
        if (pageShare > 0) thumb_->setWidth(std::max(8.0f, static_cast<float>(free * pageShare)));
        const float travel = std::max(0.0f, free - thumb_->width());
        thumb_->setX(paddingLeft + std::clamp(static_cast<float>(travel * part), 0.0f, travel));
        thumb_->setY(paddingTop + (controlHeight() - paddingTop - paddingBottom - thumb_->height()) / 2);
    }
}

void ScrollBar::onTouch(runtime::Event& e) {
    if (!isEnabled() || !thumb_) return;
    auto& te = static_cast<display::TouchEvent&>(e);
    auto touch = te.getTouch(this);
    if (!touch) return;
    const display::Point p = touch->getLocation(this);
    const bool vertical = direction == Direction::Vertical;
    const float along = vertical ? p.y : p.x;
    const float thumbAt = vertical ? thumb_->y() : thumb_->x();
    const float thumbLength = vertical ? thumb_->height() : thumb_->width();
    const float start = vertical ? paddingTop : paddingLeft;
    const float free = (vertical ? controlHeight() - paddingTop - paddingBottom
                                 : controlWidth() - paddingLeft - paddingRight) - thumbLength;
    // The inverse of layoutThumb(): `free` already excludes the thumb, so 75 past the start of 150
    // in a range of 300 gives 150.
    auto valueAt = [&](float thumbPos) {
        return free > 0 ? minimum_ + (maximum_ - minimum_) * (thumbPos - start) / free : minimum_;
    };
    switch (touch->phase()) {
        case display::TouchPhase::Began:
            if (touch->isTouching(thumb_.get())) {
                dragging_ = true;
                // Remembers where the thumb was gripped, so it does not jump to put its start
                // under the finger.
                dragOffset_ = along - thumbAt;
            } else {
                double pageStep = page > 0 ? page : (maximum_ - minimum_) / 10;
                setValue(value_ + (along < thumbAt ? -pageStep : pageStep));
            }
            break;
        case display::TouchPhase::Moved:
            if (dragging_) setValue(valueAt(along - dragOffset_));
            break;
        case display::TouchPhase::Ended: dragging_ = false; break;
        default: break;
    }
    validate();
}

}  // namespace ui
