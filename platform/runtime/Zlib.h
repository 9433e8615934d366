#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/Crypto.h"

namespace runtime {

// zlib streams (RFC 1950): compression for saved values and packed data. zlib
// does the work on the desktop, stb in the browser (ZlibWeb.cpp).
class Zlib {
public:
    // zlib's levels, 1 (fastest) to 9 (smallest); -1 is zlib's default.
    static Bytes compress(const Bytes& data, int level = -1);
    // Nullopt when the bytes are not one whole zlib stream, or when the
    // content would be longer than `maxSize` (a bound against hostile input).
    static std::optional<Bytes> decompress(const Bytes& data, std::size_t maxSize);
    // A raw deflate stream (RFC 1951, as zip entries hold them); nullopt when it
    // is damaged or would unpack longer than `maxSize`.
    static std::optional<Bytes> inflateRaw(const uint8_t* data, std::size_t size, std::size_t maxSize);
    // The CRC-32 of zip and PNG.
    static uint32_t crc32(const uint8_t* data, std::size_t size);
};

}  // namespace runtime
