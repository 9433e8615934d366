#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

using Bytes = std::vector<uint8_t>;

inline Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string toString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// MD5 digest: 16 raw bytes, or 32 lower-case hex digits.
Bytes md5(const void* data, std::size_t size);
inline Bytes md5(std::string_view text) { return md5(text.data(), text.size()); }
std::string md5Hex(std::string_view text);
std::string md5Hex(const Bytes& bytes);

// Lower-case hex; decoding accepts either case and fails on odd length or a bad digit.
std::string hexEncode(const Bytes& bytes);
std::optional<Bytes> hexDecode(std::string_view hex);

// Standard Base64 with padding; decoding ignores whitespace and fails on anything else invalid.
std::string base64Encode(const Bytes& bytes);
inline std::string base64Encode(std::string_view text) { return base64Encode(toBytes(text)); }
std::optional<Bytes> base64Decode(std::string_view text);

// AES-128 in counter mode: the same call ciphers and deciphers. The key and the
// initial counter block are 16 bytes each; anything else throws std::invalid_argument.
Bytes aes128Ctr(const Bytes& key, const Bytes& iv, const Bytes& data);

// `count` bytes from the system's cryptographic random source (initialisation
// vectors, nonces); throws std::runtime_error when the source fails.
Bytes secureRandomBytes(std::size_t count);

}  // namespace runtime
