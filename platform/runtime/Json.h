#pragma once

// Untyped data (server answers, level files, JSON payloads) is nlohmann::json.
#include <nlohmann/json.hpp>

namespace runtime {
using Json = nlohmann::json;
}  // namespace runtime
