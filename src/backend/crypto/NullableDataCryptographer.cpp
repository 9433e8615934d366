/*
 * Stands in for the cipher with readable text: encrypt writes the default JSONToString form, and
 * decrypt parses JSON and turns a parse failure into the std::runtime_error its interface
 * promises.
 */
#include "backend/crypto/NullableDataCryptographer.h"

#include <stdexcept>

#include "core/utils/JSONToString.h"

namespace game {

std::string NullableDataCryptographer::encrypt(const runtime::Json& input) const { return JSONToString::convert(input); }

runtime::Json NullableDataCryptographer::decrypt(const std::string& input) const {
    runtime::JsonError error;
    auto parsed = runtime::parseJson(input, &error);
    if (!parsed) throw std::runtime_error("not a JSON document: " + error.message);
    return std::move(*parsed);
}

}  // namespace game
