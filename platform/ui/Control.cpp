/*
 * Marks a control dirty when its size or enabled switch really changes, and runs the pending
 * `draw` just before rendering.
 */
#include "ui/Control.h"

namespace ui {

void Control::setSize(float width, float height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    invalidate();
}

void Control::setEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    invalidate();
}

void Control::validate() {
    if (!dirty_ || validating_ || isDisposed()) return;
    validating_ = true;
    // Cleared before `draw`, so an `invalidate` made inside it survives and asks for another pass.
    dirty_ = false;
    draw();
    validating_ = false;
}

void Control::render(display::Painter& painter) {
    validate();
    display::Sprite::render(painter);
}

}  // namespace ui
