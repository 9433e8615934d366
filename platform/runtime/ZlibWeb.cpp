// zlib streams in the browser build, on stb's deflate (see PortableZlib.h).
#include "runtime/PortableZlib.h"
#include "runtime/Zlib.h"

namespace runtime {

// stb has one compression level; the level asked for is a hint only.
Bytes Zlib::compress(const Bytes& data, int) { return portable::zlibCompress(data); }

std::optional<Bytes> Zlib::decompress(const Bytes& data, std::size_t maxSize) {
    return portable::zlibDecompress(data, maxSize);
}

std::optional<Bytes> Zlib::inflateRaw(const uint8_t* data, std::size_t size, std::size_t maxSize) {
    return portable::inflateRaw(data, size, maxSize);
}

uint32_t Zlib::crc32(const uint8_t* data, std::size_t size) { return portable::crc32(data, size); }

}  // namespace runtime
