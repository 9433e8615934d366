#pragma once

#include <cstdint>
#include <string>

namespace game {

// Number grouping and capitalisation.
class VStringUtils {
public:
    // The first character upper-cased (Latin and Cyrillic letters), the rest unchanged.
    static std::string capitalizeFirstLetter(const std::string& text);
    // The decimal value with `delimiter` before every group of three digits from
    // the right: 2147483647 gives "2 147 483 647", -1000 gives "-1 000".
    static std::string intToStringWithDelimiters(int32_t value, const std::string& delimiter = " ");
};

}  // namespace game
