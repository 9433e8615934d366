/*
 * Turns JSON envelopes into signed, ciphered Base64 text and ciphered answers back into JSON. Both
 * directions run the same AES counter-mode call, which undoes itself when given the same key and
 * vector. The vector travels as the first block of the body, so decrypt needs nothing but the key.
 * Decrypt expects the Base64 text alone, without the signature that encrypt puts in front.
 */
#include "backend/crypto/BackendDataCryptographer.h"

#include <stdexcept>

#include "backend/message/BoundedJson.h"
#include "core/utils/JSONToString.h"

namespace game {

BackendDataCryptographer::BackendDataCryptographer(const std::string& password, std::string signingKey)
    : key_(runtime::toBytes(password)), signingKey_(std::move(signingKey)) {
    if (key_.size() != PASSWORD_LENGTH)
        throw std::invalid_argument("the cipher password must be " + std::to_string(PASSWORD_LENGTH) + " bytes");
    if (signingKey_.size() != SIGNING_KEY_LENGTH)
        throw std::invalid_argument("the signing key must be " + std::to_string(SIGNING_KEY_LENGTH) + " characters");
}

std::string BackendDataCryptographer::signatureFor(std::size_t base64Length) const {
    return runtime::md5Hex(std::to_string(base64Length) + signingKey_);
}

std::string BackendDataCryptographer::encrypt(const runtime::Json& input) const {
    runtime::Bytes plain = runtime::toBytes(JSONToString::convert(input, true));
    // Rounds the size up to whole blocks: 20 bytes give 35 / 16 * 16 = 32, while 16 bytes give 31
    // / 16 * 16 = 16 and gain nothing.
    plain.resize((plain.size() + CIPHER_BLOCK - 1) / CIPHER_BLOCK * CIPHER_BLOCK, 0);
    runtime::Bytes body = runtime::secureRandomBytes(CIPHER_BLOCK);
    // At this point `body` holds just the random vector, so it serves as the counter block; the
    // ciphertext must be appended only afterwards.
    const runtime::Bytes ciphered = runtime::aes128Ctr(key_, body, plain);
    body.insert(body.end(), ciphered.begin(), ciphered.end());
    const std::string text = runtime::base64Encode(body);
    return signatureFor(text.size()) + text;
}

runtime::Json BackendDataCryptographer::parseDeciphered(const std::string& deciphered) {
    // Cutting after the last brace drops the zero bytes that pad the final block. Text without a
    // closing brace becomes empty, so a bare array of numbers is not accepted as a document.
    const std::size_t lastClose = deciphered.rfind('}');
    const std::string text = lastClose == std::string::npos ? std::string() : deciphered.substr(0, lastClose + 1);
    if (auto parsed = parseBoundedJson(text)) return std::move(*parsed);

    // A second try: the first object, from its "{" to where the braces balance.
    const std::size_t open = text.find('{');
    if (open == std::string::npos) throw std::runtime_error("no JSON document in the deciphered text");
    // For {"a":1}x} the cut above keeps all nine characters, which do not parse; the depth returns
    // to 0 at the first closing brace, so {"a":1} is tried. If the braces do not balance, the rest
    // of the text is tried.
    int depth = 0;
    std::size_t end = text.size();
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        else if (text[i] == '}' && --depth == 0) {
            end = i + 1;
            break;
        }
    }
    if (auto parsed = parseBoundedJson(std::string_view(text).substr(open, end - open))) return std::move(*parsed);
    throw std::runtime_error("the deciphered text is not a JSON document");
}

runtime::Json BackendDataCryptographer::decrypt(const std::string& input) const {
    // The length is checked before decoding so that an oversized text costs no further
    // allocations.
    if (input.size() > MAX_INPUT_LENGTH) throw std::runtime_error("ciphered text too long");
    const auto body = runtime::base64Decode(input);
    if (!body) throw std::runtime_error("ciphered text is not Base64");
    if (body->size() < CIPHER_BLOCK) throw std::runtime_error("ciphered text shorter than its initialisation vector");
    const runtime::Bytes iv(body->begin(), body->begin() + CIPHER_BLOCK);
    const runtime::Bytes data(body->begin() + CIPHER_BLOCK, body->end());
    return parseDeciphered(runtime::toString(runtime::aes128Ctr(key_, iv, data)));
}

}  // namespace game
