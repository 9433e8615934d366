#include "runtime/PortableZlib.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG  // the zlib decoder comes with the PNG reader
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace runtime::portable {

namespace {

// Decodes into a buffer one byte longer than allowed, growing it as needed up
// to that bound: a stream that fills the extra byte is too long. stb's decoder
// fails when its output buffer is full, so each try either fits or fails.
template <typename Decode>
std::optional<Bytes> decodeBounded(std::size_t inputSize, std::size_t maxSize, Decode decode) {
    if (inputSize > std::size_t(INT_MAX)) return std::nullopt;
    const std::size_t limit = std::min<std::size_t>(maxSize, std::size_t(INT_MAX) - 1) + 1;
    std::size_t capacity = std::min(limit, std::max<std::size_t>(inputSize * 4, 256));
    std::vector<char> out;
    while (true) {
        out.resize(capacity);
        const int n = decode(out.data(), int(capacity));
        if (n >= 0) {
            if (std::size_t(n) > maxSize) return std::nullopt;
            return Bytes(out.begin(), out.begin() + n);
        }
        if (capacity >= limit) return std::nullopt;
        capacity = std::min(limit, capacity * 2);
    }
}

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint32_t adler32(const uint8_t* data, std::size_t size) {
    uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

}  // namespace

Bytes zlibCompress(const Bytes& data) {
    if (data.size() > std::size_t(INT_MAX)) throw std::length_error("too much data to compress");
    // stb's stream of no data is none zlib reads: the one zlib writes (an empty final fixed block).
    if (data.empty()) return Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    int size = 0;
    unsigned char* packed = stbi_zlib_compress(const_cast<unsigned char*>(data.data()), int(data.size()), &size, 8);
    if (!packed) throw std::runtime_error("compression failed");
    Bytes out(packed, packed + size);
    std::free(packed);
    return out;
}

std::optional<Bytes> zlibDecompress(const Bytes& data, std::size_t maxSize) {
    // Header (2 bytes), stream, Adler-32 (4 bytes). stb checks the header but not
    // the checksum, so a damaged stream is caught here.
    if (data.size() < 6) return std::nullopt;
    auto out = decodeBounded(data.size(), maxSize, [&](char* buffer, int capacity) {
        return stbi_zlib_decode_buffer(buffer, capacity, reinterpret_cast<const char*>(data.data()), int(data.size()));
    });
    if (!out) return std::nullopt;
    if (readBigEndian32(data.data() + data.size() - 4) != adler32(out->data(), out->size())) return std::nullopt;
    return out;
}

std::optional<Bytes> inflateRaw(const uint8_t* data, std::size_t size, std::size_t maxSize) {
    if (size == 0 || size > std::size_t(INT_MAX) - 8) return std::nullopt;
    // stb's decoder wants 16 bits in hand before each code, so it fails on a
    // stream whose last codes sit in its last bytes unless something follows
    // (a zlib stream's checksum does). Zeros after the final block are never read as data.
    std::vector<char> padded(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    padded.resize(size + 8, 0);
    return decodeBounded(size, maxSize, [&](char* buffer, int capacity) {
        return stbi_zlib_decode_noheader_buffer(buffer, capacity, padded.data(), int(padded.size()));
    });
}

uint32_t crc32(const uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace runtime::portable
