#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/Crypto.h"

namespace game {

// Downloads one file of the level server as raw bytes: no cache, no retry.
// The callback gets the bytes, or none and the reason.
class ILevelFilesFetcher {
public:
    using Fetched = std::function<void(std::optional<runtime::Bytes> bytes, const std::string& error)>;
    virtual ~ILevelFilesFetcher() = default;
    virtual void fetch(const std::string& url, Fetched callback) = 0;
};

}  // namespace game
