#include "runtime/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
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

std::string md5Hex(std::string_view text) { return hexEncode(md5(text)); }
std::string md5Hex(const Bytes& bytes) { return hexEncode(md5(bytes.data(), bytes.size())); }

std::string hexEncode(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Bytes> hexDecode(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    Bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(uint8_t(hi * 16 + lo));
    }
    return out;
}

std::string base64Encode(const Bytes& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    out.resize(std::size_t(n));
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean.push_back(c);
    if (clean.size() % 4) return std::nullopt;
    if (clean.empty()) return Bytes{};
    // Padding: at most two '=' and only at the very end.
    const std::size_t firstPad = clean.find('=');
    if (firstPad != std::string::npos &&
        (firstPad + 2 < clean.size() || clean.find_first_not_of('=', firstPad) != std::string::npos))
        return std::nullopt;
    for (std::size_t i = 0; i < std::min(firstPad, clean.size()); ++i) {
        char c = clean[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok) return std::nullopt;
    }
    Bytes out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), int(clean.size()));
    if (n < 0) return std::nullopt;
    std::size_t pad = 0;
    if (clean.back() == '=') ++pad;
    if (clean[clean.size() - 2] == '=') ++pad;
    out.resize(std::size_t(n) - pad);
    return out;
}

Bytes aes128Ctr(const Bytes& key, const Bytes& iv, const Bytes& data) {
    if (key.size() != 16 || iv.size() != 16) throw std::invalid_argument("AES-128-CTR needs a 16-byte key and iv");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, key.data(), iv.data()) != 1)
        throw std::runtime_error("AES-128-CTR could not be initialised");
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
    if (count && RAND_bytes(out.data(), int(count)) != 1) throw std::runtime_error("the random source failed");
    return out;
}

}  // namespace runtime
