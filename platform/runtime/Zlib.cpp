/*
 * Implements the `Zlib` calls on the zlib library. `decompress` grows its buffer as content
 * arrives, while `inflateRaw` allocates once and finishes in a single call. Both leave one spare
 * byte beyond the caller's bound, so content that is too long shows itself by filling it.
 */
#include "runtime/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace runtime {

Bytes Zlib::compress(const Bytes& data, int level) {
    // The worst-case size, so one call is enough; `compress2` then overwrites `size` with the
    // length really written.
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    const int rc = compress2(out.data(), &size, data.data(), uLong(data.size()), level);
    if (rc != Z_OK) throw std::runtime_error("zlib compression failed (" + std::to_string(rc) + ")");
    out.resize(size);
    return out;
}

std::optional<Bytes> Zlib::decompress(const Bytes& data, std::size_t maxSize) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    // Room for one byte past the bound: content that fills it is too long, and
    // content of exactly the bound (none at all, say) still reaches its end.
    const std::size_t limit = std::min(maxSize, std::numeric_limits<std::size_t>::max() - 1) + 1;
    Bytes out;
    // A first guess of four times the input, at least 256 bytes, capped by the limit: 100 bytes in
    // start with 400 out.
    out.resize(std::min<std::size_t>(limit, std::max<std::size_t>(data.size() * 4, 256)));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    int rc = Z_OK;
    while (true) {
        if (stream.total_out == out.size()) {
            if (out.size() >= limit) break;
            out.resize(std::min(limit, out.size() * 2));
        }
        // Set again each round because `resize` may have moved the buffer.
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = uInt(out.size() - stream.total_out);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR)) break;
        if (rc == Z_BUF_ERROR && stream.avail_out != 0) break;  // input ended before the stream did
    }
    // Bytes left over after the stream's end also count as failure.
    const bool whole = rc == Z_STREAM_END && stream.avail_in == 0;
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (!whole || produced > maxSize) return std::nullopt;
    out.resize(produced);
    return out;
}

std::optional<Bytes> Zlib::inflateRaw(const uint8_t* data, std::size_t size, std::size_t maxSize) {
    z_stream z{};
    // Negative window bits tell zlib to expect no header or trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    // One byte more than allowed: a stream that unpacks longer is refused.
    Bytes out(std::min<std::size_t>(maxSize, std::numeric_limits<uInt>::max() - 1) + 1);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int status = inflate(&z, Z_FINISH);
    const std::size_t produced = z.total_out;
    inflateEnd(&z);
    if (status != Z_STREAM_END || produced > maxSize) return std::nullopt;
    out.resize(produced);
    return out;
}

uint32_t Zlib::crc32(const uint8_t* data, std::size_t size) {
    // Empty data gives 0, whatever its pointer is.
    return uint32_t(::crc32(0, size ? data : nullptr, uInt(size)));
}

}  // namespace runtime
