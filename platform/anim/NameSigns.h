#pragma once

#include <optional>
#include <string>

namespace anim {

// Signs that artists write into part names to steer a clip's behaviour.
inline constexpr const char* NAME_SIGN_MASK = "mask_";
inline constexpr const char* NAME_SIGN_MASKED = "masked_";
inline constexpr const char* NAME_SIGN_BLEND_MODE = "blendMode_";
inline constexpr const char* NAME_SIGN_FILTERS_ENABLED = "filterEnable_";

// The value of a sign in a name: the text after the sign's last occurrence,
// up to the next "_" or the end. None when the name lacks the sign; empty when
// the sign ends the name. "masked_item_box" has the "masked_" value "item".
std::optional<std::string> signValue(const std::string& name, const std::string& sign);

// The display list's blend mode of a blend code ("add", "mul", "scr", "ovr"):
// "add", "multiply", "screen", "overlay"; none for any other code.
std::optional<std::string> blendModeOfCode(const std::string& code);

}  // namespace anim
