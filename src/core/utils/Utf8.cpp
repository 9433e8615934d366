/*
 * Converts between UTF-8 bytes and code points and raises letters to capitals. `decode` relies on
 * `sequenceLength` to know how many bytes to expect, and reports malformed input as U+FFFD rather
 * than failing.
 */
#include "core/utils/Utf8.h"

namespace game::utf8 {

std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // Stray continuation bytes and invalid leads count as one byte, so a scan always moves
    // forward.
    return 1;
}

// `at` must lie inside the text. A sequence cut off by the end of the text is treated as one bad
// byte.
char32_t decode(std::string_view text, std::size_t at, std::size_t* length) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t n = sequenceLength(lead);
    if (at + n > text.size()) n = 1;
    if (length) *length = n;
    if (n == 1) return lead < 0x80 ? char32_t(lead) : char32_t(0xFFFD);
    // The mask keeps the lead's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four. C3 A9
    // gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[at + i]);
        if ((c & 0xC0) != 0x80) {
            // Only the lead is consumed, so the byte that broke the sequence is examined again as
            // a possible start.
            if (length) *length = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return cp;
}

std::string encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

char32_t toUpper(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') return cp - 0x20;
    // 0xF7 is the division sign. 0xFF stays out of the range because its capital lies outside
    // Latin-1.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;  // Latin-1 letters
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;              // Cyrillic а..я
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;              // Cyrillic ѐ..џ, ё among them
    return cp;
}

}  // namespace game::utf8
