#include "backend/crypto/NullableDataCryptographer.h"

#include <stdexcept>

#include "backend/message/BoundedJson.h"
#include "common/utils/JSONToString.h"

namespace game {

std::string NullableDataCryptographer::encrypt(const runtime::Json& input) const { return JSONToString::convert(input); }

runtime::Json NullableDataCryptographer::decrypt(const std::string& input) const {
    auto parsed = parseBoundedJson(input);
    if (!parsed) throw std::runtime_error("not a JSON document");
    return std::move(*parsed);
}

}  // namespace game
