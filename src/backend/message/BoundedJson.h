#pragma once

#include <optional>
#include <string_view>

#include "runtime/Json.h"

namespace game {

// Parses outside text (server answers, saved values) as one JSON document
// nested at most `maxDepth` deep; nullopt when it is not one.
std::optional<runtime::Json> parseBoundedJson(std::string_view text, int maxDepth = 64);

}  // namespace game
