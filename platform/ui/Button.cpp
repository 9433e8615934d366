/*
 * Turns touches into button states, shows the skin that belongs to the state, and dispatches a
 * trigger when a touch ends inside. Skins are all children of the button, and a state change only
 * switches which one is visible. The label is separate: its setters mark the control invalid, and
 * the text field is created or updated in the next `draw`.
 */
#include "ui/Button.h"

#include "display/TouchEvent.h"

namespace ui {

Button::Button(std::shared_ptr<display::DisplayObject> defaultSkin) {
    setDefaultSkin(std::move(defaultSkin));
    setUseHandCursor(true);
    addEventListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) { onTouch(e); });
}

void Button::setDefaultSkin(std::shared_ptr<display::DisplayObject> skin) {
    if (defaultSkin_ && defaultSkin_->parent() == this) removeChild(defaultSkin_.get());
    defaultSkin_ = std::move(skin);
    // Index 0 puts the skin behind the other children, so it cannot cover the label.
    if (defaultSkin_) addChildAt(defaultSkin_, 0);
    // The state itself has not changed, so `setState` would return early; calling `changeState`
    // directly updates visibility for the new skin.
    changeState(state_);
}

void Button::setSkin(const std::string& state, std::shared_ptr<display::DisplayObject> skin) {
    auto& slot = skins_[state];
    if (slot && slot->parent() == this) removeChild(slot.get());
    slot = std::move(skin);
    if (slot) addChildAt(slot, 0);
    changeState(state_);
}

void Button::setLabel(std::string text) {
    label_ = std::move(text);
    invalidate();
}

void Button::setLabelFormat(BitmapFontTextFormat format) {
    labelFormat_ = std::move(format);
    invalidate();
}

void Button::setEnabled(bool value) {
    Control::setEnabled(value);
    // A disabled button also stops being a touch target, and enabling it returns it to the up
    // state whatever it showed before.
    setTouchable(value);
    setState(value ? STATE_UP : STATE_DISABLED);
}

void Button::setState(const std::string& state) {
    if (state == state_) return;
    state_ = state;
    changeState(state);
}

void Button::changeState(const std::string& state) {
    auto own = skins_.find(state);
    // A state whose skin was set to null still has a map entry, so the pointer is tested too
    // before falling back to the default skin.
    display::DisplayObject* shown = own != skins_.end() && own->second ? own->second.get() : defaultSkin_.get();
    if (defaultSkin_) defaultSkin_->setVisible(defaultSkin_.get() == shown);
    for (auto& [name, skin] : skins_)
        if (skin) skin->setVisible(skin.get() == shown);
}

void Button::draw() {
    if (label_.empty()) {
        if (labelField_) labelField_->setVisible(false);
        return;
    }
    float w = controlWidth(), h = controlHeight();
    // Without a full explicit size, the label box takes both dimensions from the default skin: a
    // size of 120 by 0 uses neither number.
    if ((w <= 0 || h <= 0) && defaultSkin_) {
        w = defaultSkin_->width();
        h = defaultSkin_->height();
    }
    if (!labelField_) {
        labelField_ = std::make_shared<display::TextField>(w, h);
        // Keeps the label from becoming the touch target in place of the button.
        labelField_->setTouchable(false);
        addChild(labelField_);
    }
    labelField_->setVisible(true);
    labelField_->setBoxSize(w, h);
    labelField_->setFormat(labelFormat_.toDisplay(display::VAlign::Center));
    labelField_->setText(label_);
}

void Button::onTouch(runtime::Event& e) {
    if (!isEnabled()) return;
    auto& te = static_cast<display::TouchEvent&>(e);
    auto touch = te.getTouch(this);
    // No touch on this button any more, for example when the pointer has left it, so hover or down
    // is undone.
    if (!touch) {
        setState(STATE_UP);
        return;
    }
    switch (touch->phase()) {
        case display::TouchPhase::Hover: setState(STATE_HOVER); break;
        case display::TouchPhase::Began: setState(STATE_DOWN); break;
        case display::TouchPhase::Moved: {
            display::Point p = touch->getLocation(this);
            // Dragging off the button shows it up, and dragging back on shows it down again.
            setState(getBounds(this).contains(p) ? STATE_DOWN : STATE_UP);
            break;
        }
        case display::TouchPhase::Ended: {
            display::Point p = touch->getLocation(this);
            bool inside = getBounds(this).contains(p);
            // The state is reset before dispatching, so listeners see the button up and a state
            // they set, such as disabled, is not overwritten.
            setState(STATE_UP);
            if (inside) dispatchEventWith(TRIGGERED);
            break;
        }
        case display::TouchPhase::Stationary: break;
    }
}

}  // namespace ui
