#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// Numbers from the game server's answers, held to the range of the field that
// takes them. A number (or numeric text) outside [0, max] is mended to the
// nearest end and logged as a warning that names the field; a fraction is cut
// to its whole part. Anything else is no number: the answer is nullopt, logged
// too unless the value is absent (null).
std::optional<uint64_t> serverCount(const runtime::Json& value, uint64_t max, const std::string& field);

// A level or island number written as a text key ("12"): digits only, in
// [1, max]; anything else is refused (nullopt) with a warning.
std::optional<uint32_t> serverKeyNumber(const std::string& key, uint32_t max, const std::string& field);

}  // namespace game
