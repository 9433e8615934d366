#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/Crypto.h"

namespace runtime::portable {

// Deflate streams on stb's decoder and encoder (the Debian package's headers),
// for the build that has no zlib (the browser). Each answers what zlib answers
// for a whole, sound stream; a test holds the two side by side.

// A zlib stream (RFC 1950) of `data` (stb picks its own compression level).
Bytes zlibCompress(const Bytes& data);
// Nullopt when the bytes are not a whole zlib stream or would unpack longer than `maxSize`.
std::optional<Bytes> zlibDecompress(const Bytes& data, std::size_t maxSize);
// A raw deflate stream (RFC 1951, as zip entries hold them); nullopt when it is
// damaged or unpacks longer than `maxSize`.
std::optional<Bytes> inflateRaw(const uint8_t* data, std::size_t size, std::size_t maxSize);
// The CRC-32 of zip and PNG.
uint32_t crc32(const uint8_t* data, std::size_t size);

}  // namespace runtime::portable
