#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// One named per-player value kept on the server.
struct ClientValue {
    std::string key;
    runtime::Json value;
    // Milliseconds since the Unix epoch from which the value counts as expired;
    // none (or 0) never expires.
    std::optional<int64_t> expire;

    // {"key": ..., "value": ..., "expire": ...}, `expire` only when set.
    runtime::Json toJson() const;
};

}  // namespace game
