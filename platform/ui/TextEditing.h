#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// The characters a text input accepts, written as ranges: "a-z0-9" allows
// those; a "^" switches the rest of the text to characters refused
// ("^0-9" refuses digits, "A-Z^Q" allows capitals but Q); "\\" escapes "-",
// "^" or "\\". Empty allows everything.
class Restrict {
public:
    Restrict() = default;
    explicit Restrict(const std::string& pattern);
    bool allows(char32_t c) const;
    bool empty() const { return rules_.empty(); }

private:
    struct Rule {
        char32_t from, to;
        bool allow;
    };
    std::vector<Rule> rules_;
    // True when the pattern opens with allowed characters, so that what no rule
    // names is refused; a pattern opening with "^" refuses only what it names.
    bool startsAllowing_ = true;
};

// The editing state of a one-line or multi-line text input, in Unicode code
// points: text, caret, the limits (maximum characters, allowed characters),
// password display. Text is UTF-8 outside, code points inside.
class TextEditing {
public:
    std::string text() const;
    // Sets the text as it is (a program's text is not filtered), caret at the end.
    void setText(const std::string& utf8);
    std::size_t length() const { return chars_.size(); }

    bool editable = true;
    bool displayAsPassword = false;
    std::string passwordChar = "\xE2\x80\xA2";  // •
    // 0: no limit.
    std::size_t maxChars = 0;
    void setRestrict(const std::string& pattern) { restrict_ = Restrict(pattern); restrictPattern_ = pattern; }
    const std::string& restrict() const { return restrictPattern_; }

    // What the field shows: the text, or one password sign per character.
    std::string displayText() const;

    std::size_t caret() const { return caret_; }
    // Moves the caret; with `extend` the selection runs from its anchor to the
    // new caret, else the selection collapses onto the caret.
    void setCaret(std::size_t index, bool extend = false);
    void moveLeft(bool extend = false);
    void moveRight(bool extend = false);
    void home(bool extend = false) { setCaret(0, extend); }
    void end(bool extend = false) { setCaret(chars_.size(), extend); }

    // The selection: the characters between the anchor and the caret.
    std::size_t selectionBegin() const { return anchor_ < caret_ ? anchor_ : caret_; }
    std::size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }
    std::string selectedText() const;
    // Selects [begin, end) (clamped to the text); the caret stands at `end`.
    void setSelection(std::size_t begin, std::size_t end);
    void selectAll() { setSelection(0, chars_.size()); }

    // Typed or pasted text at the caret, in place of the selection: refused
    // characters are dropped, the rest cut at the limit. Returns whether the text changed.
    bool insert(const std::string& utf8);
    // Remove the selection, or else the character before (after) the caret.
    bool backspace();
    bool deleteForward();

    // Called after every change of the text.
    std::function<void()> onChange;

    static std::u32string decode(const std::string& utf8);
    static std::string encode(const std::u32string& chars);

private:
    void changed();
    std::u32string chars_;
    bool eraseSelection();
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;  // where the selection started; the caret is its other end
    Restrict restrict_;
    std::string restrictPattern_;
};

}  // namespace ui
