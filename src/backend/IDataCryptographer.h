#pragma once

#include <stdexcept>
#include <string>

#include "runtime/Json.h"

namespace game {

// The server's payload cipher as its readers see it: turns ciphered text back
// into the JSON object it holds. Level files that are not plain JSON go through it.
class IDataCryptographer {
public:
    virtual ~IDataCryptographer() = default;
    // Throws std::runtime_error when the text does not decipher to JSON.
    virtual runtime::Json decrypt(const std::string& text) const = 0;
};

// The plain form without any ciphering: the text is parsed as JSON.
class NullableDataCryptographer : public IDataCryptographer {
public:
    runtime::Json decrypt(const std::string& text) const override {
        runtime::JsonError error;
        std::optional<runtime::Json> parsed = runtime::parseJson(text, &error);
        if (!parsed) throw std::runtime_error("not a JSON document: " + error.message);
        return std::move(*parsed);
    }
};

}  // namespace game
