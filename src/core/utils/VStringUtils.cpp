#include "core/utils/VStringUtils.h"

#include "core/utils/Utf8.h"

namespace game {

std::string VStringUtils::capitalizeFirstLetter(const std::string& text) {
    if (text.empty()) return text;
    std::size_t length = 0;
    const char32_t first = utf8::decode(text, 0, &length);
    const char32_t upper = utf8::toUpper(first);
    if (upper == first) return text;
    return utf8::encode(upper) + text.substr(length);
}

std::string VStringUtils::intToStringWithDelimiters(int32_t value, const std::string& delimiter) {
    const std::string digits = std::to_string(int64_t(value) < 0 ? -int64_t(value) : int64_t(value));
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += delimiter;
        out += digits[i];
    }
    return out;
}

}  // namespace game
