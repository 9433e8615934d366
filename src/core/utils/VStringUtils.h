#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Number grouping, capitalisation and filling a text's placeholders.
class VStringUtils {
public:
    // The first character upper-cased (Latin and Cyrillic letters), the rest unchanged.
    static std::string capitalizeFirstLetter(const std::string& text);
    // The decimal value with `delimiter` before every group of three digits from
    // the right: 2147483647 gives "2 147 483 647", -1000 gives "-1 000".
    static std::string intToStringWithDelimiters(int32_t value, const std::string& delimiter = " ");
    // Every "{0}", "{1}" … of `text` replaced by that value; what a value brings
    // in is never read as a placeholder, and marks without a value stay.
    static std::string fillPlaceholders(std::string text, const std::vector<std::string>& values);
};

}  // namespace game
