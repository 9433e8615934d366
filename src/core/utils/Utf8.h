#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game::utf8 {

// The length in bytes of the UTF-8 sequence that starts with `lead` (1 for a
// stray continuation or an invalid byte, so a walk always moves on).
std::size_t sequenceLength(unsigned char lead);
// The code point at `text[at]` and the bytes it takes; invalid input gives U+FFFD.
char32_t decode(std::string_view text, std::size_t at, std::size_t* length);
std::string encode(char32_t codePoint);
// The upper-case form of a Latin or Cyrillic letter; other code points as they are.
char32_t toUpper(char32_t codePoint);

}  // namespace game::utf8
