// Hex and Base64, the same on every platform.
#include <algorithm>

#include "runtime/Crypto.h"

namespace runtime {

std::string md5Hex(std::string_view text) { return hexEncode(md5(text)); }
std::string md5Hex(const Bytes& bytes) { return hexEncode(md5(bytes.data(), bytes.size())); }

std::string hexEncode(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High half first: 0xAF becomes "af".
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
    // Empty text passes this test and decodes to an empty vector, not to nullopt.
    if (hex.size() % 2) return std::nullopt;
    Bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // For "7f" this is 7 * 16 + 15 = 127.
        out.push_back(uint8_t(hi * 16 + lo));
    }
    return out;
}

namespace {
const char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string base64Encode(const Bytes& bytes) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes need 4 * ((4 + 2) / 3) = 8 characters.
    out.reserve(4 * ((bytes.size() + 2) / 3));
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Packs three bytes into 24 bits, read back as four 6-bit digits: "Man" is 0x4D616E,
        // giving 19, 22, 5, 46, or "TWFu".
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out.push_back(BASE64[v >> 18]);
        out.push_back(BASE64[(v >> 12) & 63]);
        out.push_back(BASE64[(v >> 6) & 63]);
        out.push_back(BASE64[v & 63]);
    }
    // One or two bytes left over still fill a group of four, with zero bits below them: "M" gives
    // "TQ==" and "Ma" gives "TWE=".
    if (const std::size_t rest = bytes.size() - i) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out.push_back(BASE64[v >> 18]);
        out.push_back(BASE64[(v >> 12) & 63]);
        out.push_back(rest == 2 ? BASE64[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean.push_back(c);
    // Checked after whitespace is dropped, so wrapped lines pass, while text without its padding
    // fails.
    if (clean.size() % 4) return std::nullopt;
    if (clean.empty()) return Bytes{};
    // Padding: at most two '=' and only at the very end.
    const std::size_t firstPad = clean.find('=');
    // In 8 characters the first '=' may stand at index 6 or 7; at 5 it fails, as 5 + 2 < 8. The
    // second test refuses a digit after a '='.
    if (firstPad != std::string::npos &&
        (firstPad + 2 < clean.size() || clean.find_first_not_of('=', firstPad) != std::string::npos))
        return std::nullopt;
    // Without padding firstPad is npos, the largest size_t, so the minimum is the whole length.
    const std::size_t digits = std::min(firstPad, clean.size());
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int v = base64Value(clean[i]);
        if (v < 0) return std::nullopt;
        // Bits already written are shifted out of the top in time; only the low `bits` bits still
        // count.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        // The count left after each digit of a group runs 6, 4, 2, 0, so four digits yield three
        // bytes.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace runtime
