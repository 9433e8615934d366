/*
 * Works out the slanted edge once, in the constructor, and turns the mask and the divider by the
 * same angle. Later only the divider moves, through setBarTrack().
 */
#include "comics/OverlayView.h"

#include <algorithm>
#include <cmath>

namespace game {

OverlayView::OverlayView(double xTop, double xBottom, double width, double height)
    : xTop_(xTop), xBottom_(xBottom), height_(height) {
    const bool leftTop = xTop < xBottom;
    const double lo = std::min(xTop, xBottom), hi = std::max(xTop, xBottom);
    const double dx = hi - lo;
    const double span = width - lo;
    const double edge = std::sqrt(dx * dx + height * height);
    // The angle is measured from the vertical: xTop 0, xBottom 300 and height 400 give dx 300,
    // edge 500 and about 0.64 radians. With width 1000 the mask is then 800 by 920, just reaching
    // the page's far corners.
    const double angle = std::atan2(dx, height);

    pages_ = std::make_shared<display::Sprite>();
    addChild(pages_);

    // The mask's left edge runs along the slanted line; it covers the page to its right.
    mask_ = std::make_shared<display::Quad>(float(std::max(1.0, span * std::cos(angle))),
                                            float(std::max(1.0, edge + (span - dx) * std::sin(angle))));
    // The mask turns about the line's end with the smaller x: its top left corner, or its bottom
    // left one when the line leans the other way.
    if (leftTop) {
        mask_->setRotation(float(-angle));
        mask_->setX(float(xTop));
        mask_->setY(0);
    } else {
        mask_->setPivotY(mask_->height());
        mask_->setRotation(float(angle));
        mask_->setX(float(xBottom));
        mask_->setY(float(height));
    }
    pages_->setMask(mask_);

    divider_ = std::make_shared<display::Quad>(float(DIVIDER_WIDTH), float(edge + 2 * DIVIDER_WIDTH), 0xFFFFFF);
    divider_->setPivotX(float(DIVIDER_WIDTH / 2));
    divider_->setPivotY(float(edge + DIVIDER_WIDTH));
    divider_->setRotation(float(leftTop ? -angle : angle));
    divider_->setTouchable(false);
    addChild(divider_);
    setBarTrack(0);
}

void OverlayView::addView(const std::shared_ptr<display::DisplayObject>& view) {
    if (view) pages_->addChild(view);
}

void OverlayView::setBarTrack(double value) {
    barTrack_ = std::clamp(value, 0.0, 1.0);
    // The divider's pivot, a divider's width above its bottom end, walks the line.
    divider_->setX(float((1 - barTrack_) * xTop_ + barTrack_ * xBottom_));
    divider_->setY(float(barTrack_ * height_));
    // At 0 the divider's lower end would still stick out past the top of the line.
    divider_->setVisible(barTrack_ > 0);
}

}  // namespace game
