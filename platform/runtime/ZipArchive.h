#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Crypto.h"

namespace runtime {

class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A zip archive held in memory, read entry by entry. Nothing is unpacked until
// `read` is asked for one entry, and every read is bounded, so a pack from the
// network can be checked (names, count, sizes) before any of it is written.
// Entries are stored or deflated; multi-disk and zip64 archives are refused.
// Throws ZipError for bytes that are no zip archive and for a damaged entry.
class ZipArchive {
public:
    struct Entry {
        std::string name;
        uint64_t size = 0;  // unpacked size as the archive states it
        bool folder = false;
    };

    explicit ZipArchive(const Bytes& bytes);

    // Every entry, folders included, in archive order.
    const std::vector<Entry>& entries() const { return entries_; }
    // The unpacked bytes of entry `index`; throws ZipError when it is larger
    // than `maxBytes` (whatever the archive claims) or fails its checksum.
    Bytes read(std::size_t index, uint64_t maxBytes) const;

private:
    struct Location {
        uint16_t method = 0;
        uint32_t crc = 0;
        uint64_t packedSize = 0;
        uint64_t localHeader = 0;
    };
    Bytes bytes_;
    std::vector<Entry> entries_;
    std::vector<Location> locations_;
};

}  // namespace runtime
