/*
 * Nudges text fields into vertical place, swaps the font of text the embedded glyphs cannot show,
 * and shortens names. Names are split at plain blanks, and initials are measured by decoding
 * UTF-8, so a letter of several bytes stays whole. Alignment reads the field's current heights, so
 * text and format have to be set first.
 */
#include "screen/utils/TextFieldUtils.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "core/utils/Utf8.h"
#include "vector/TextField.h"

namespace game {

namespace {

// Runs of blanks yield no empty words: " Ab  Cd" gives "Ab" and "Cd". After the last word `start`
// becomes size + 1, which ends the loop.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

void moveDownBy(vector::TextField& field, double share) {
    // With 15 units free, a share of 0.5 moves the field by 7.5 rounded to 8, a share of 1.0 by
    // 15.
    const double room = double(field.height()) - double(field.textHeight());
    if (room < 0) return;
    field.setY(field.y() + float(std::round(share * room)));
}

}  // namespace

void TextFieldUtils::verticalAlignBottom(vector::TextField& field) { moveDownBy(field, 1.0); }

void TextFieldUtils::verticalAlignCenter(vector::TextField& field) { moveDownBy(field, 0.5); }

void TextFieldUtils::setFontIfNotEmbedSymbols(vector::TextField& field) {
    if (field.text().empty() || hasOnlyEmbeddedSymbols(field.text())) return;
    vector::TextFormat format = field.getTextFormat();
    format.font = "Arial";
    format.bold = true;
    field.setTextFormat(format);
    field.setEmbedFonts(false);
}

std::string TextFieldUtils::getFirstName(const std::string& fullName) {
    const auto pieces = words(fullName);
    return pieces.empty() ? fullName : pieces.front();
}

std::string TextFieldUtils::cropLastName(const std::string& name, const std::string& lastName) {
    const std::string full = lastName.empty() ? name : name + " " + lastName;
    const auto pieces = words(full);
    if (pieces.empty()) return full;
    std::string out = pieces[0];
    if (pieces.size() > 1) {
        // The initial comes from the second word of the joined name, so "Anna Maria" with last
        // name "Lee" gives "Anna M.".
        const std::string& second = pieces[1];
        std::size_t length = 0;
        utf8::decode(second, 0, &length);
        out += ' ';
        out.append(second, 0, length);
        // Both sizes are bytes: a one-letter Cyrillic word has size 2 and length 2, so it gets no
        // period.
        if (second.size() > length) out += ".";
    }
    return out;
}

bool TextFieldUtils::hasOnlyEmbeddedSymbols(const std::string& text) {
    static const std::u32string_view symbols = U" @-+,.|&=\\?()*^%$#![]/_:;\"'<>\u2116{}";
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = utf8::decode(text, at, &length);
        at += length;
        const bool embedded = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
                              (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451 ||
                              symbols.find(c) != std::u32string_view::npos;
        if (!embedded) return false;
    }
    return true;
}

}  // namespace game
