#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display/Mesh.h"
#include "ui/Control.h"
#include "ui/TextEditing.h"

namespace ui {

// A one-line text input drawn with a bitmap font. A tap gives it the focus
// (one input has it at a time); typing then arrives as the display list's key
// events: editing keys by key code (backspace, delete, arrows, home, end,
// enter) and the window's text input as characters (key code 0). Text from
// elsewhere goes in through `handleTextInput`. The focus calls
// `textInputSwitch`, which the application points at the window's text input
// (`display::Window::setTextInput`), so the on-screen keyboard follows it.
class TextInput : public Control {
public:
    static constexpr const char* CHANGE = "change";
    static constexpr const char* ENTER = "enter";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    TextInput();
    ~TextInput() override;

    std::string text() const { return editing_.text(); }
    void setText(const std::string& text);
    bool isEditable() const { return editing_.editable; }
    void setEditable(bool value) { editing_.editable = value; }
    std::size_t maxChars() const { return editing_.maxChars; }
    void setMaxChars(std::size_t value) { editing_.maxChars = value; }
    const std::string& restrict() const { return editing_.restrict(); }
    void setRestrict(const std::string& pattern) { editing_.setRestrict(pattern); }
    bool displayAsPassword() const { return editing_.displayAsPassword; }
    void setDisplayAsPassword(bool value);
    // A selectable input takes the focus and moves its caret and selection
    // even when it is not editable; an editable one is always selectable.
    bool isSelectable() const { return selectable_ || editing_.editable; }
    void setSelectable(bool value) { selectable_ = value; }
    // Selects [begin, end) in characters; the caret stands at `end`.
    void setSelection(std::size_t begin, std::size_t end) { editing_.setSelection(begin, end); invalidate(); }
    void selectAll() { editing_.selectAll(); invalidate(); }
    // The colour of the band behind the selected text.
    uint32_t selectionColor = 0x3366CC;

    // Shown, dimmed, while the input is empty.
    std::string prompt;
    float promptAlpha = 0.5f;
    float paddingTop = 2, paddingRight = 2, paddingBottom = 2, paddingLeft = 2;
    void setPadding(float p) { paddingTop = paddingRight = paddingBottom = paddingLeft = p; invalidate(); }
    // "top", "middle" or "bottom".
    std::string verticalAlign = "top";
    BitmapFontTextFormat textFormat;

    bool hasFocus() const { return focused() == this; }
    void setFocus();
    void clearFocus();
    static TextInput* focused();
    static inline std::function<void(bool on)> textInputSwitch;

    // Composed text from the platform (UTF-8).
    void handleTextInput(const std::string& utf8);
    // A key of the display list; false when the input does not use it. Shift
    // with the caret keys extends the selection; Ctrl+A selects everything.
    bool handleKey(uint32_t keyCode, uint32_t charCode, bool shift = false, bool ctrl = false);

    const TextEditing& editing() const { return editing_; }
    display::TextField* textField() const { return field_.get(); }
    display::Quad* caret() const { return caret_.get(); }
    display::Quad* selection() const { return selection_.get(); }

protected:
    void draw() override;

private:
    TextEditing editing_;
    std::shared_ptr<display::TextField> field_;
    std::shared_ptr<display::Quad> caret_;
    std::shared_ptr<display::Quad> selection_;
    bool selectable_ = false;
    std::shared_ptr<display::Quad> hitArea_;  // transparent: the whole box takes touches
};

}  // namespace ui
