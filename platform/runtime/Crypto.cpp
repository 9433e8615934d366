/*
 * Computes digests, AES-128-CTR and random bytes with OpenSSL, turning a failed cipher or random
 * call into an exception.
 */
#include "runtime/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace runtime {

Bytes md5(const void* data, std::size_t size) {
    Bytes out(16);
    unsigned int len = 0;
    EVP_Digest(data, size, out.data(), &len, EVP_md5(), nullptr);
    out.resize(len);
    return out;
}

Bytes aes128Ctr(const Bytes& key, const Bytes& iv, const Bytes& data) {
    if (key.size() != 16 || iv.size() != 16) throw std::invalid_argument("AES-128-CTR needs a 16-byte key and iv");
    // The unique_ptr frees the context on every way out, including the throws below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, key.data(), iv.data()) != 1)
        throw std::runtime_error("AES-128-CTR could not be initialised");
    // Leaves a spare block for the cipher calls; counter mode adds no padding, so 5 bytes of input
    // use 5 of these 21 and the resize below trims the rest.
    Bytes out(data.size() + 16);
    int len = 0, tail = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &len, data.data(), int(data.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
        throw std::runtime_error("AES-128-CTR failed");
    out.resize(std::size_t(len + tail));
    return out;
}

Bytes secureRandomBytes(std::size_t count) {
    Bytes out(count);
    // A count of zero skips the source and gives an empty vector.
    if (count && RAND_bytes(out.data(), int(count)) != 1) throw std::runtime_error("the random source failed");
    return out;
}

}  // namespace runtime
