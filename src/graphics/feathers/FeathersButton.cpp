/*
 * Maps button states to frames of the skin clip and writes the label into one of the clip's text
 * parts, hiding the base button's own label field on each draw.
 */
#include "graphics/feathers/FeathersButton.h"

namespace game {

FeathersButton::FeathersButton(std::shared_ptr<display::DisplayObject> skin)
    : ui::Button(skin), mc_(std::dynamic_pointer_cast<anim::MovieClip>(skin)) {
    changeState(STATE_UP);
}

void FeathersButton::setLabelTF(std::string name) {
    labelTF_ = std::move(name);
    invalidate();
}

void FeathersButton::changeState(const std::string& state) {
    if (!mc_ || mc_->disposed()) return;
    const bool threeStates = mc_->totalFrames() >= 3;
    // Stays 0 for a state not handled below, which leaves the clip on its current frame.
    int frame = 0;
    if (state == STATE_UP) frame = 1;
    else if (state == STATE_HOVER) frame = threeStates ? 2 : 1;
    else if (state == STATE_DOWN) frame = threeStates ? 3 : 2;
    if (frame) mc_->gotoAndStop(frame);
}

void FeathersButton::draw() {
    // The base draws first, so its label field can be hidden afterwards.
    ui::Button::draw();
    if (auto* field = labelField()) field->setVisible(false);
    if (labelTF_.empty() || !mc_) return;
    if (auto* tf = mc_->textField(labelTF_)) tf->setText(label());
}

void FeathersButton::dispose() {
    if (mc_) mc_->dispose();
    mc_.reset();
    ui::Button::dispose();
}

}  // namespace game
