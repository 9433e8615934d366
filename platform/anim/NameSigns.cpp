/*
 * Reads the settings written into part names: one function cuts out a sign's value, the other maps
 * blend codes.
 */
#include "anim/NameSigns.h"

namespace anim {

std::optional<std::string> signValue(const std::string& name, const std::string& sign) {
    // Searching from the end makes the last sign win: "masked_a_masked_b" with "masked_" gives
    // "b".
    std::size_t at = name.rfind(sign);
    if (sign.empty() || at == std::string::npos) return std::nullopt;
    std::size_t from = at + sign.size();
    std::size_t end = name.find('_', from);
    return name.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::optional<std::string> blendModeOfCode(const std::string& code) {
    if (code == "add") return "add";
    if (code == "mul") return "multiply";
    if (code == "scr") return "screen";
    if (code == "ovr") return "overlay";
    return std::nullopt;
}

}  // namespace anim
