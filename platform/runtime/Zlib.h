#pragma once

#include <cstddef>
#include <optional>

#include "runtime/Crypto.h"

namespace runtime {

// zlib streams (RFC 1950): compression for saved values and packed data.
class Zlib {
public:
    // zlib's levels, 1 (fastest) to 9 (smallest); -1 is zlib's default.
    static Bytes compress(const Bytes& data, int level = -1);
    // Nullopt when the bytes are not one whole zlib stream, or when the
    // content would be longer than `maxSize` (a bound against hostile input).
    static std::optional<Bytes> decompress(const Bytes& data, std::size_t maxSize);
};

}  // namespace runtime
