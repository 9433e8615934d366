/*
 * Joins a `TextEditing` model to the display objects that show it: events change the model,
 * `invalidate` is called, and `draw` sets up the text, caret and selection band from the model. A
 * single pointer names the focused input, and `setFocus` and `clearFocus` keep it,
 * `textInputSwitch` and the focus events in step. Keys and composed text both end in
 * `TextEditing::insert`, whose `onChange` dispatches CHANGE.
 */
#include "ui/TextInput.h"

#include "display/KeyboardEvent.h"
#include "display/TouchEvent.h"

namespace ui {
namespace {
// Does not own the input; the destructor resets it so that it never points at a destroyed one.
TextInput* current = nullptr;
}

TextInput::TextInput() {
    // Added first, so it lies lowest; the children above it are made untouchable and leave the
    // touches to it.
    hitArea_ = std::make_shared<display::Quad>(1, 1, 0);
    hitArea_->setAlpha(0);
    addChild(hitArea_);
    // The selection lies behind the text.
    selection_ = std::make_shared<display::Quad>(1, 1, 0x3366CC);
    selection_->setAlpha(0.5f);
    selection_->setVisible(false);
    selection_->setTouchable(false);
    addChild(selection_);
    field_ = std::make_shared<display::TextField>(1, 1);
    field_->setTouchable(false);
    addChild(field_);
    caret_ = std::make_shared<display::Quad>(1, 1, 0xFFFFFF);
    caret_->setVisible(false);
    caret_->setTouchable(false);
    addChild(caret_);
    // Runs for the program's `setText` too, so that also dispatches CHANGE when the text differs.
    editing_.onChange = [this] {
        invalidate();
        dispatchEventWith(CHANGE);
    };
    addEventListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) {
        auto touch = static_cast<display::TouchEvent&>(e).getTouch(this, display::TouchPhase::Ended);
        if (touch && isEnabled() && (editing_.editable || selectable_)) setFocus();
    });
    addEventListener(display::DisplayEvent::KEY_DOWN, [this](runtime::Event& e) {
        if (!hasFocus()) return;
        auto& k = static_cast<display::KeyboardEvent&>(e);
        // Only keys the input used are stopped; the others travel on to further listeners.
        if (handleKey(k.keyCode(), k.charCode(), k.shiftKey(), k.ctrlKey())) e.stopPropagation();
    });
}

TextInput::~TextInput() {
    if (current == this) {
        current = nullptr;
        if (textInputSwitch) textInputSwitch(false);
    }
}

TextInput* TextInput::focused() { return current; }

void TextInput::setText(const std::string& text) {
    editing_.setText(text);
    // Needed besides `onChange`, which stays silent for an equal text although the caret has
    // moved.
    invalidate();
}

void TextInput::setDisplayAsPassword(bool value) {
    editing_.displayAsPassword = value;
    invalidate();
}

void TextInput::setFocus() {
    if (current == this) return;
    // Must run while `current` is still the old input, because `clearFocus` returns early
    // otherwise. The old input's FOCUS_OUT therefore precedes this one's FOCUS_IN, and the switch
    // goes off before it goes on.
    if (current) current->clearFocus();
    current = this;
    editing_.end();
    if (textInputSwitch) textInputSwitch(true);
    invalidate();
    dispatchEventWith(FOCUS_IN);
}

void TextInput::clearFocus() {
    if (current != this) return;
    // Cleared before the switch and the event, so listeners already see the input without focus.
    current = nullptr;
    if (textInputSwitch) textInputSwitch(false);
    invalidate();
    dispatchEventWith(FOCUS_OUT);
}

void TextInput::handleTextInput(const std::string& utf8) {
    if (hasFocus()) editing_.insert(utf8);
}

bool TextInput::handleKey(uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl) {
    using K = display::Keyboard;
    switch (keyCode) {
        // Erasing redraws through `onChange`; the caret keys leave the text alone and must call
        // `invalidate` themselves. The key counts as used even when there was nothing to erase.
        case K::BACKSPACE: editing_.backspace(); return true;
        case K::DELETE_KEY: editing_.deleteForward(); return true;
        case K::LEFT: editing_.moveLeft(shift); invalidate(); return true;
        case K::RIGHT: editing_.moveRight(shift); invalidate(); return true;
        case K::HOME: editing_.home(shift); invalidate(); return true;
        case K::END: editing_.end(shift); invalidate(); return true;
        case K::ENTER: dispatchEventWith(ENTER); return true;
        default: break;
    }
    // Tested before the character branch, so that Ctrl with a letter types nothing. The editing
    // keys above work with Ctrl held as well.
    if (ctrl) {
        // Ctrl+A selects the whole text; other shortcuts are not the input's.
        if (keyCode != 'A') return false;
        editing_.selectAll();
        invalidate();
        return true;
    }
    // Control codes and DEL are not text. A printable character is reported as used even if the
    // model refuses it.
    if (charCode >= 0x20 && charCode != 0x7F) {
        editing_.insert(TextEditing::encode(std::u32string(1, static_cast<char32_t>(charCode))));
        return true;
    }
    return false;
}

void TextInput::draw() {
    // Padding may exceed the control's size; the text box still keeps at least 1 unit.
    const float w = std::max(1.0f, controlWidth() - paddingLeft - paddingRight);
    const float h = std::max(1.0f, controlHeight() - paddingTop - paddingBottom);
    display::VAlign v = verticalAlign == "middle" ? display::VAlign::Center
                        : verticalAlign == "bottom" ? display::VAlign::Bottom
                                                    : display::VAlign::Top;
    hitArea_->setSize(std::max(1.0f, controlWidth()), std::max(1.0f, controlHeight()));
    const bool empty = editing_.length() == 0;
    field_->setFormat(textFormat.toDisplay(v));
    field_->setBoxSize(w, h);
    field_->setX(paddingLeft);
    field_->setY(paddingTop);
    // The prompt gives way as soon as the input has the focus, even before anything is typed.
    field_->setText(empty && !hasFocus() ? prompt : editing_.displayText());
    field_->setAlpha(empty && !hasFocus() ? promptAlpha : 1.0f);
    // The caret stands after the text up to the caret position.
    caret_->setVisible(hasFocus());
    selection_->setVisible(hasFocus() && editing_.hasSelection());
    if (hasFocus()) {
        // Widths are measured on what is shown, so in password mode the caret follows the signs.
        // Model indices fit as long as `passwordChar` is a single code point.
        const std::u32string shown = TextEditing::decode(editing_.displayText());
        // The width of the text shown before character `index`.
        const auto widthBefore = [&](std::size_t index) {
            // A temporary field in the same format measures the prefix; its box is far wider than
            // the input, so the input's width does not limit the result.
            display::TextField probe(100000, h, TextEditing::encode(shown.substr(0, index)), field_->format());
            return probe.textBounds().width;
        };
        display::Rectangle all = field_->textBounds();
        // An empty text has no height to go by, so the caret takes the font size, or the box
        // height if that is not set either.
        const float lineH = all.height > 0 ? all.height : (textFormat.size > 0 ? textFormat.size : h);
        float x0 = all.width > 0 ? all.x : 0;
        // With no text to give a left edge, a centred input puts its caret in the middle of the
        // box.
        if (textFormat.align == display::HAlign::Center && all.width <= 0) x0 = w / 2;
        const float y0 = paddingTop + (all.height > 0 ? all.y : 0);
        caret_->setSize(1, lineH);
        caret_->setColor(textFormat.color);
        // With padding 2, text starting at 10 and 30 units before the caret, the caret stands at
        // 42.
        caret_->setX(paddingLeft + x0 + widthBefore(editing_.caret()));
        caret_->setY(y0);
        if (editing_.hasSelection()) {
            const float from = widthBefore(editing_.selectionBegin()), to = widthBefore(editing_.selectionEnd());
            selection_->setSize(std::max(1.0f, to - from), lineH);
            selection_->setColor(selectionColor);
            selection_->setX(paddingLeft + x0 + from);
            selection_->setY(y0);
        }
    }
}

}  // namespace ui
