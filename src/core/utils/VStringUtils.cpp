/*
 * Builds new strings from text, numbers and placeholder values, with no state shared between
 * calls.
 */
#include "core/utils/VStringUtils.h"

#include "core/utils/Utf8.h"

namespace game {

std::string VStringUtils::capitalizeFirstLetter(const std::string& text) {
    if (text.empty()) return text;
    std::size_t length = 0;
    const char32_t first = utf8::decode(text, 0, &length);
    const char32_t upper = utf8::toUpper(first);
    if (upper == first) return text;
    // The upper-case form may take a different number of bytes, so the old character is cut by its
    // decoded length rather than overwritten.
    return utf8::encode(upper) + text.substr(length);
}

std::string VStringUtils::intToStringWithDelimiters(int32_t value, const std::string& delimiter) {
    // Widened first, since negating -2147483648 overflows an int32_t.
    const std::string digits = std::to_string(int64_t(value) < 0 ? -int64_t(value) : int64_t(value));
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += delimiter;
        out += digits[i];
    }
    return out;
}

std::string VStringUtils::fillPlaceholders(std::string text, const std::vector<std::string>& values) {
    // One pass from the left, so what a value brings in is never read again.
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t close = text[at] == '{' ? text.find('}', at + 1) : std::string::npos;
        std::size_t index = 0;
        // Allows one to nine digits between the braces, so index cannot overflow; "{}" and a
        // ten-digit mark stay as text.
        bool mark = close != std::string::npos && close > at + 1 && close - at <= 10;
        for (std::size_t k = at + 1; mark && k < close; ++k) {
            mark = text[k] >= '0' && text[k] <= '9';
            index = index * 10 + std::size_t(text[k] - '0');
        }
        if (mark && index < values.size()) {
            out += values[index];
            at = close + 1;
        } else {
            // Only one character is copied, so in "{{0}" the second brace can still open a mark.
            out += text[at++];
        }
    }
    return out;
}

}  // namespace game
