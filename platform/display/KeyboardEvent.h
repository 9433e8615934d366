#pragma once

#include <cstdint>

#include "display/DisplayEvent.h"

namespace display {

// Key codes the display list reports (letters and digits as their upper-case
// ASCII codes, punctuation as in the classic key table: ';' 186 … '\'' 222). The
// phone's back key is reported as BACK; on the desktop the Escape key is that key.
// Typed characters arrive as key-downs with key code 0 and the character as charCode.
struct Keyboard {
    static constexpr uint32_t BACKSPACE = 8;
    static constexpr uint32_t TAB = 9;
    static constexpr uint32_t ENTER = 13;
    static constexpr uint32_t SHIFT = 16;
    static constexpr uint32_t CONTROL = 17;
    static constexpr uint32_t ALT = 18;
    static constexpr uint32_t ESCAPE = 27;
    static constexpr uint32_t SPACE = 32;
    static constexpr uint32_t PAGE_UP = 33;
    static constexpr uint32_t PAGE_DOWN = 34;
    static constexpr uint32_t END = 35;
    static constexpr uint32_t HOME = 36;
    static constexpr uint32_t LEFT = 37;
    static constexpr uint32_t UP = 38;
    static constexpr uint32_t RIGHT = 39;
    static constexpr uint32_t DOWN = 40;
    static constexpr uint32_t DELETE_KEY = 46;
    static constexpr uint32_t F1 = 112;  // F1 … F12: 112 … 123
    static constexpr uint32_t BACKQUOTE = 192;
    static constexpr uint32_t BACK = 16777238;
    static constexpr uint32_t MENU = 16777234;
};

class KeyboardEvent : public runtime::Event {
public:
    KeyboardEvent(const char* type, uint32_t keyCode, uint32_t charCode = 0, bool shift = false, bool ctrl = false,
                  bool alt = false)
        : Event(type, false, true), keyCode_(keyCode), charCode_(charCode), shift_(shift), ctrl_(ctrl), alt_(alt) {}

    uint32_t keyCode() const { return keyCode_; }
    // The character typed (Unicode), 0 when none.
    uint32_t charCode() const { return charCode_; }
    bool shiftKey() const { return shift_; }
    bool ctrlKey() const { return ctrl_; }
    bool altKey() const { return alt_; }
    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<KeyboardEvent>(*this); }
    // Set by the one handler that acts on the key in a pass over the display
    // list (a dialog closing on the back key), so the later handlers of that
    // pass leave it alone. Apart from the default action, which the
    // application stops for the system whoever acts on the key.
    void take() noexcept { taken_ = true; }
    bool taken() const noexcept { return taken_; }

private:
    uint32_t keyCode_;
    uint32_t charCode_;
    bool shift_, ctrl_, alt_;
    bool taken_ = false;
};

}  // namespace display
