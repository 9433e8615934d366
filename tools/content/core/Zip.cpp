/*
 * Entries are only collected until finish() builds the whole archive in memory. It makes one pass
 * that writes each entry's local header and data to the output and its directory record to a
 * second buffer, then appends that buffer and the end record. The archive itself is not changed,
 * so finish() can be called again or after more entries are added.
 */
#include "core/Zip.h"

#include <zlib.h>

#include <stdexcept>

namespace content {

namespace {

// Zip fields are little-endian: 0x0800 goes out as 00 08. Bits above the sixteenth are dropped,
// which put32 relies on for its halves.
void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

Bytes rawDeflate(const Bytes& data) {
    z_stream z{};
    // Negative window bits ask for a bare deflate stream, since a zip entry carries no zlib header
    // or checksum.
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib does not start");
    // With room for the worst case, a single deflate call with Z_FINISH can complete the stream.
    Bytes out(deflateBound(&z, data.size()));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&z, Z_FINISH);
    deflateEnd(&z);
    if (status != Z_STREAM_END) throw std::runtime_error("zlib cannot deflate");
    out.resize(z.total_out);
    return out;
}

constexpr uint16_t kDosTime = 0;            // 00:00:00
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01

}  // namespace

void ZipArchive::add(const std::string& name, const Bytes& data) { entries_.push_back({name, data, false}); }

void ZipArchive::addStored(const std::string& name, const Bytes& data) { entries_.push_back({name, data, true}); }

void ZipArchive::add(const std::string& name, const std::string& text) { add(name, Bytes(text.begin(), text.end())); }

Bytes ZipArchive::finish() const {
    Bytes out, central;
    for (const auto& [name, data, stored] : entries_) {
        uint32_t crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
        Bytes packed = stored ? data : rawDeflate(data);
        uint16_t method = 8;
        // A stored entry always lands here, as its packed size equals its data size. So does data
        // that deflating does not shrink, such as 100 bytes that become 105, or an empty entry.
        if (packed.size() >= data.size()) {
            packed = data;
            method = 0;
        }
        // Taken before the local header is written, because the directory record must point at
        // that header and not at the data.
        uint32_t offset = static_cast<uint32_t>(out.size());
        // Both kinds of header share these fields in the same order, so one function writes them
        // and they cannot disagree.
        auto header = [&](Bytes& to, bool centralEntry) {
            put32(to, centralEntry ? 0x02014b50 : 0x04034b50);
            if (centralEntry) put16(to, 20);  // made by
            put16(to, 20);                    // version needed
            put16(to, 0x0800);                // UTF-8 names
            put16(to, method);
            put16(to, kDosTime);
            put16(to, kDosDate);
            put32(to, crc);
            put32(to, static_cast<uint32_t>(packed.size()));
            put32(to, static_cast<uint32_t>(data.size()));
            put16(to, static_cast<uint32_t>(name.size()));
            put16(to, 0);  // extra
            if (centralEntry) {
                put16(to, 0);  // comment
                put16(to, 0);  // disk
                put16(to, 0);  // internal attributes
                put32(to, 0);  // external attributes
                put32(to, offset);
            }
            to.insert(to.end(), name.begin(), name.end());
        };
        header(out, false);
        out.insert(out.end(), packed.begin(), packed.end());
        header(central, true);
    }
    // The directory's start is the output's size before the directory is appended; the end record
    // needs it below.
    uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries_.size()));
    put16(out, static_cast<uint32_t>(entries_.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

}  // namespace content
