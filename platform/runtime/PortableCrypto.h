#pragma once

#include <cstddef>

#include "runtime/Crypto.h"

namespace runtime::portable {

// MD5 and AES-128 in counter mode written out in plain C++, for the build that
// has no system crypto library (the browser). They answer exactly what the
// desktop's OpenSSL answers; a test holds the two side by side.
Bytes md5(const void* data, std::size_t size);
// Throws std::invalid_argument unless the key and the counter block are 16 bytes.
Bytes aes128Ctr(const Bytes& key, const Bytes& iv, const Bytes& data);

}  // namespace runtime::portable
