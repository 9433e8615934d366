#pragma once

#include "backend/crypto/IDataCryptographer.h"

namespace game {

// The plain form, without any ciphering: objects are written in the
// unquoted-key text form, texts are parsed as JSON.
class NullableDataCryptographer : public IDataCryptographer {
public:
    std::string encrypt(const runtime::Json& input) const override;
    runtime::Json decrypt(const std::string& input) const override;
};

}  // namespace game
