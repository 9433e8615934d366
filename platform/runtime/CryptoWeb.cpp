// The browser build's digests and ciphers: our own code in place of OpenSSL,
// and the browser's cryptographic random source (crypto.getRandomValues,
// which emscripten's getentropy reads).
#include <unistd.h>

#include <stdexcept>

#include "runtime/Crypto.h"
#include "runtime/PortableCrypto.h"

namespace runtime {

Bytes md5(const void* data, std::size_t size) { return portable::md5(data, size); }

Bytes aes128Ctr(const Bytes& key, const Bytes& iv, const Bytes& data) { return portable::aes128Ctr(key, iv, data); }

Bytes secureRandomBytes(std::size_t count) {
    Bytes out(count);
    // getentropy gives at most 256 bytes a call.
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min<std::size_t>(256, count - done);
        if (getentropy(out.data() + done, n) != 0) throw std::runtime_error("the random source failed");
        done += n;
    }
    return out;
}

}  // namespace runtime
