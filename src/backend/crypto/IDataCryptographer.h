#pragma once

#include <string>

#include "runtime/Json.h"

namespace game {

// The server's payload cipher: a request envelope to one line of text, and an
// answer (or a level file that is not plain JSON) back to the object it holds.
class IDataCryptographer {
public:
    virtual ~IDataCryptographer() = default;
    virtual std::string encrypt(const runtime::Json& input) const = 0;
    // Throws std::runtime_error, saying why, when no JSON document is found.
    virtual runtime::Json decrypt(const std::string& input) const = 0;
};

}  // namespace game
