#pragma once

#include <optional>
#include <string>

namespace game {

// A failure reported by a loading step: what went wrong and a numeric code
// (a transfer's error number, 0 when there is none).
struct LoadingError {
    std::string message;
    int code = 0;
    // The file lies on this machine (the install's packed files, a cache) and
    // is not there or cannot be read: loading it again changes nothing.
    bool localFile = false;
};

// Loading units may fail without an error object; callbacks receive "none" then.
using OptionalLoadingError = std::optional<LoadingError>;

}  // namespace game
