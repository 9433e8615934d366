/*
 * Edits text held as code points, with a caret and an anchor that span the selection, and filters
 * typed characters through ordered range rules. `decode` and `encode` convert at the borders, so
 * indices count code points, not bytes. `insert`, `backspace` and `deleteForward` share
 * `eraseSelection`, which stays silent, and then report through `changed` once. Caret and anchor
 * must never pass the length of the text, so each edit sets them along with it.
 */
#include "ui/TextEditing.h"

namespace ui {

Restrict::Restrict(const std::string& pattern) {
    std::u32string p = TextEditing::decode(pattern);
    bool allow = true;
    bool first = true;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        if (c == U'^') {
            // Each "^" flips the mode again. "^0-9^5" gives a refusing rule for 0-9, then an
            // allowing one for 5, so 5 is accepted.
            allow = !allow;
            if (first) startsAllowing_ = false;
            continue;
        }
        // A backslash at the very end has nothing to escape and stands for itself.
        if (c == U'\\' && i + 1 < p.size()) c = p[++i];
        char32_t to = c;
        // A range needs a character after the hyphen; in "a-" the hyphen becomes a rule of its own
        // on the next pass.
        if (i + 2 < p.size() && p[i + 1] == U'-') {
            to = p[i + 2];
            if (to == U'\\' && i + 3 < p.size()) {
                to = p[i + 3];
                // One step more for the escape sign, so that the loop resumes after the escaped
                // end of the range.
                ++i;
            }
            i += 2;
        }
        // `allows` needs `from` <= `to`; "9-0" is thus read as "0-9".
        if (to < c) std::swap(c, to);
        rules_.push_back({c, to, allow});
        first = false;
    }
}

bool Restrict::allows(char32_t c) const {
    if (rules_.empty()) return true;
    // A pattern that opens with "^" starts from "everything allowed".
    bool ok = !startsAllowing_;
    // No early exit: the last matching rule wins. With "A-Z^Q", Q is allowed by the first rule and
    // then refused by the second.
    for (const auto& r : rules_)
        if (c >= r.from && c <= r.to) ok = r.allow;
    return ok;
}

std::u32string TextEditing::decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the number of continuation bytes, or -1 for a byte that cannot
        // start a character. C3 A9 has 110 in front, so one byte follows, and 3 << 6 | 0x29 gives
        // U+00E9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the string. Just one byte is skipped, so
        // whatever follows is still decoded.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string TextEditing::encode(const std::u32string& chars) {
    std::string out;
    for (char32_t c : chars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+2022 takes this branch: 2, 0 and 0x22 are the three bit groups, giving E2 80 A2.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string TextEditing::text() const { return encode(chars_); }

void TextEditing::setText(const std::string& utf8) {
    std::u32string next = decode(utf8);
    // Set before the comparison: even an unchanged text sends the caret to the end, though without
    // `onChange`.
    caret_ = anchor_ = next.size();
    if (next == chars_) return;
    chars_ = std::move(next);
    changed();
}

std::string TextEditing::displayText() const {
    if (!displayAsPassword) return text();
    std::string out;
    for (std::size_t i = 0; i < chars_.size(); ++i) out += passwordChar;
    return out;
}

void TextEditing::setCaret(std::size_t index, bool extend) {
    caret_ = index > chars_.size() ? chars_.size() : index;
    if (!extend) anchor_ = caret_;
}

void TextEditing::moveLeft(bool extend) {
    // Without `extend` a selection collapses to its start.
    if (!extend && hasSelection()) return setCaret(selectionBegin());
    setCaret(caret_ == 0 ? 0 : caret_ - 1, extend);
}

void TextEditing::moveRight(bool extend) {
    if (!extend && hasSelection()) return setCaret(selectionEnd());
    // May step one past the end; `setCaret` brings it back to the length.
    setCaret(caret_ + 1, extend);
}

std::string TextEditing::selectedText() const {
    return encode(chars_.substr(selectionBegin(), selectionEnd() - selectionBegin()));
}

void TextEditing::setSelection(std::size_t begin, std::size_t end) {
    anchor_ = begin > chars_.size() ? chars_.size() : begin;
    caret_ = end > chars_.size() ? chars_.size() : end;
}

bool TextEditing::eraseSelection() {
    if (!hasSelection()) return false;
    const std::size_t from = selectionBegin();
    chars_.erase(from, selectionEnd() - from);
    // Both ends move to the start of the gap, since the old positions may now lie beyond the text.
    caret_ = anchor_ = from;
    return true;
}

bool TextEditing::insert(const std::string& utf8) {
    if (!editable) return false;
    std::u32string add;
    for (char32_t c : decode(utf8)) {
        if (c == U'\r' || c == U'\n' || c < 0x20) continue;  // one line: control characters never enter
        if (!restrict_.empty() && !restrict_.allows(c)) continue;
        add.push_back(c);
    }
    // The selection survives if every character was refused. It goes before the room is counted,
    // so its space is free again: with a limit of 5, "hello" with "ell" selected and "ippy" typed
    // leaves "ho", room for 3, and ends as "hippo".
    const bool erased = !add.empty() && eraseSelection();
    if (maxChars > 0) {
        std::size_t room = chars_.size() >= maxChars ? 0 : maxChars - chars_.size();
        if (add.size() > room) add.resize(room);
    }
    // A text set longer than the limit can leave no room even after the erasure; the removal alone
    // then counts as the change.
    if (add.empty()) {
        if (erased) changed();
        return erased;
    }
    chars_.insert(caret_, add);
    caret_ += add.size();
    anchor_ = caret_;
    changed();
    return true;
}

bool TextEditing::backspace() {
    if (!editable) return false;
    if (eraseSelection()) {
        changed();
        return true;
    }
    if (caret_ == 0) return false;
    chars_.erase(caret_ - 1, 1);
    // The anchor moves with the caret, or a selection would appear. `deleteForward` needs no such
    // step, as the caret stays where it is.
    anchor_ = --caret_;
    changed();
    return true;
}

bool TextEditing::deleteForward() {
    if (!editable) return false;
    if (eraseSelection()) {
        changed();
        return true;
    }
    if (caret_ >= chars_.size()) return false;
    chars_.erase(caret_, 1);
    changed();
    return true;
}

void TextEditing::changed() {
    if (onChange) onChange();
}

}  // namespace ui
