#include "runtime/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace runtime {

Bytes Zlib::compress(const Bytes& data, int level) {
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
    Bytes out;
    out.resize(std::min<std::size_t>(maxSize, std::max<std::size_t>(data.size() * 4, 256)));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    int rc = Z_OK;
    while (true) {
        if (stream.total_out == out.size()) {
            if (out.size() >= maxSize) break;
            out.resize(std::min(maxSize, out.size() * 2));
        }
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = uInt(out.size() - stream.total_out);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR)) break;
        if (rc == Z_BUF_ERROR && stream.avail_out != 0) break;  // input ended before the stream did
    }
    const bool whole = rc == Z_STREAM_END && stream.avail_in == 0;
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    out.resize(produced);
    return out;
}

}  // namespace runtime
