/*
 * Builds a scroll bar's thumb and track as buttons skinned with copies of two prototypes, and
 * places the thumb according to the value. The prototypes stay with the bar until dispose, and the
 * factories read them at the moment a button is made.
 */
#include "graphics/feathers/FeathersScrollBar.h"

#include <algorithm>
#include <cmath>

#include "screen/stage3d/SMovieClip.h"
#include "graphics/feathers/FeathersButton.h"

namespace game {

// Gives each button its own skin, since a display object can have only one parent. A name creates
// a new clip, while a clip or image is copied; an empty prototype or null pointer gives null.
std::shared_ptr<display::DisplayObject> copyPrototype(const SkinPrototype& prototype) {
    if (const auto* name = std::get_if<std::string>(&prototype)) return SMovieClip::create(*name);
    if (const auto* clip = std::get_if<std::shared_ptr<anim::MovieClip>>(&prototype))
        return *clip ? (*clip)->copy() : nullptr;
    if (const auto* image = std::get_if<std::shared_ptr<anim::ClipImage>>(&prototype))
        return *image ? (*image)->copy() : nullptr;
    return nullptr;
}

FeathersScrollBar::FeathersScrollBar(SkinPrototype thumbPrototype, SkinPrototype trackPrototype)
    : thumbPrototype_(std::move(thumbPrototype)), trackPrototype_(std::move(trackPrototype)) {
    thumbFactory = [this] { return std::make_shared<FeathersButton>(copyPrototype(thumbPrototype_)); };
    minimumTrackFactory = [this] { return std::make_shared<FeathersButton>(copyPrototype(trackPrototype_)); };
}

void FeathersScrollBar::dispose() {
    thumbPrototype_ = std::monostate{};
    trackPrototype_ = std::monostate{};
    ui::ScrollBar::dispose();
}

void FeathersScrollBar::layoutThumb() {
    if (!thumb_) return;
    const double range = maximum() - minimum();
    // Written as a negation so that a NaN range also hides the thumb.
    if (!(range > 0) || !std::isfinite(range) || !isEnabled()) {
        thumb_->setVisible(false);
        return;
    }
    thumb_->setVisible(true);
    const double part = (value() - minimum()) / range;
    if (direction == Direction::Vertical) {
        const float free = controlHeight() - paddingTop - paddingBottom - decrementButtonLength() - incrementButtonLength();
        // With a height of 200, no padding and two buttons of 20, free is 160; a thumb of 40
        // leaves 120 to travel. A value a quarter of the way along puts it at 20 + 30 = 50.
        const float travel = free - thumb_->height();
        thumb_->setX(paddingLeft + (controlWidth() - paddingLeft - paddingRight - thumb_->width()) / 2);
        thumb_->setY(decrementButtonLength() + paddingTop +
                     std::clamp(static_cast<float>(travel * part), 0.0f, std::max(0.0f, travel)));
    } else {
        const float free = controlWidth() - paddingLeft - paddingRight - decrementButtonLength() - incrementButtonLength();
        const float travel = free - thumb_->width();
        // The upper bound is kept at zero or more because std::clamp needs ordered bounds; a thumb
        // longer than the free space stays at the start.
        thumb_->setX(decrementButtonLength() + paddingLeft +
                     std::clamp(static_cast<float>(travel * part), 0.0f, std::max(0.0f, travel)));
        thumb_->setY(paddingTop + (controlHeight() - paddingTop - paddingBottom - thumb_->height()) / 2);
    }
}

}  // namespace game
