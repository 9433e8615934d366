#pragma once

#include <cstddef>
#include <string>

#include "backend/crypto/IDataCryptographer.h"
#include "runtime/Crypto.h"

namespace game {

// The game server's payload cipher.
//
// encrypt: the object written as JSON with quoted, sorted keys; its UTF-8
// bytes, completed with zero bytes to whole 16-byte blocks, enciphered with
// AES-128 in counter mode under the cipher password, starting from a fresh
// random 16-byte counter block (the initialisation vector); body = vector +
// ciphertext, written in Base64. The result is the signature (32 lower-case hex
// digits of MD5 over the decimal length of the Base64 text followed by the
// signing key) followed directly by the Base64 text.
//
// decrypt: Base64 to vector + ciphertext, deciphered; everything after the last
// "}" is cut off, then parsed as JSON; when that fails, the text from the first
// "{" up to where its braces close is parsed; when that fails too, an error.
//
// Neither the password nor the signing key is ever logged.
class BackendDataCryptographer : public IDataCryptographer {
public:
    static constexpr std::size_t PASSWORD_LENGTH = 16;
    static constexpr std::size_t SIGNING_KEY_LENGTH = 13;
    static constexpr std::size_t CIPHER_BLOCK = 16;
    // The longest text `decrypt` takes (an answer or a level file).
    static constexpr std::size_t MAX_INPUT_LENGTH = 32u << 20;

    // Throws std::invalid_argument when the password is not 16 bytes or the
    // signing key is not 13 characters (the message names neither value).
    BackendDataCryptographer(const std::string& password, std::string signingKey);

    std::string encrypt(const runtime::Json& input) const override;
    runtime::Json decrypt(const std::string& input) const override;

    // The signature of a Base64 text of this length.
    std::string signatureFor(std::size_t base64Length) const;

    // The deciphering tolerance on its own: the document in deciphered text.
    static runtime::Json parseDeciphered(const std::string& text);

private:
    runtime::Bytes key_;
    std::string signingKey_;
};

}  // namespace game
