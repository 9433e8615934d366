/*
 * Indexes a zip archive from its central directory and unpacks single entries on request. The
 * constructor finds the end record, follows it to the directory and fills two parallel lists, the
 * public entries and their private locations, so one index serves both. `read` then goes from a
 * location to the local header, on to the packed bytes, and checks the result against the
 * directory's size and checksum. The archive's bytes are copied in, so the caller's buffer need
 * not stay alive.
 */
#include "runtime/ZipArchive.h"

#include <algorithm>
#include <limits>

#include "runtime/Zlib.h"

namespace runtime {

namespace {

constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr uint32_t CENTRAL_SIGNATURE = 0x02014b50;
constexpr uint32_t LOCAL_SIGNATURE = 0x04034b50;
constexpr std::size_t END_SIZE = 22;
constexpr std::size_t CENTRAL_SIZE = 46;
constexpr std::size_t LOCAL_SIZE = 30;
constexpr uint16_t STORED = 0;
constexpr uint16_t DEFLATED = 8;

// Little-endian reads without a bounds check: the caller must have established that the bytes
// exist, mostly through `fits`.
uint16_t u16(const Bytes& b, std::size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
uint32_t u32(const Bytes& b, std::size_t at) { return uint32_t(u16(b, at)) | (uint32_t(u16(b, at + 2)) << 16); }
// Subtracts rather than adds, so huge values cannot wrap round: in 100 bytes, 20 bytes at 90 fail
// because only 10 remain.
bool fits(const Bytes& b, uint64_t at, uint64_t size) { return at <= b.size() && size <= b.size() - at; }

}  // namespace

ZipArchive::ZipArchive(const Bytes& bytes) : bytes_(bytes) {
    if (bytes_.empty()) throw ZipError("the archive is empty");
    if (bytes_.size() < END_SIZE) throw ZipError("not a valid zip archive (too short)");
    // The end record is within the last 64 KiB (its comment) of the archive.
    std::size_t end = std::string::npos;
    const std::size_t lowest = bytes_.size() > END_SIZE + 0xFFFF ? bytes_.size() - END_SIZE - 0xFFFF : 0;
    // Searches backwards, so the signature nearest the end wins. The decrement happens in the
    // test: for 100 bytes `at` starts at 79 and the first position read is 78.
    for (std::size_t at = bytes_.size() - END_SIZE + 1; at-- > lowest;)
        if (u32(bytes_, at) == END_SIGNATURE) {
            end = at;
            break;
        }
    if (end == std::string::npos) throw ZipError("not a valid zip archive (no end record)");
    // Both disk numbers must be 0, and the entry count of this disk must equal the total.
    if (u16(bytes_, end + 4) != 0 || u16(bytes_, end + 6) != 0 || u16(bytes_, end + 8) != u16(bytes_, end + 10))
        throw ZipError("multi-disk zip archives are not read");
    const std::size_t count = u16(bytes_, end + 10);
    const uint64_t centralSize = u32(bytes_, end + 12);
    const uint64_t centralOffset = u32(bytes_, end + 16);
    if (centralOffset == 0xFFFFFFFFu || count == 0xFFFF) throw ZipError("zip64 archives are not read");
    // The directory must also end at or before the end record, not merely inside the bytes.
    if (!fits(bytes_, centralOffset, centralSize) || centralOffset + centralSize > end)
        throw ZipError("not a valid zip archive (the directory lies outside it)");

    std::size_t at = std::size_t(centralOffset);
    for (std::size_t i = 0; i < count; ++i) {
        if (!fits(bytes_, at, CENTRAL_SIZE) || u32(bytes_, at) != CENTRAL_SIGNATURE)
            throw ZipError("entry " + std::to_string(i) + " of the archive cannot be read");
        Location loc;
        const uint16_t flags = u16(bytes_, at + 8);
        loc.method = u16(bytes_, at + 10);
        loc.crc = u32(bytes_, at + 16);
        loc.packedSize = u32(bytes_, at + 20);
        const uint64_t size = u32(bytes_, at + 24);
        const std::size_t nameLength = u16(bytes_, at + 28);
        const std::size_t extraLength = u16(bytes_, at + 30);
        const std::size_t commentLength = u16(bytes_, at + 32);
        loc.localHeader = u32(bytes_, at + 42);
        // The three lengths vary per entry and are checked before the name is copied or the
        // position moves on.
        if (!fits(bytes_, at + CENTRAL_SIZE, nameLength + extraLength + commentLength))
            throw ZipError("entry " + std::to_string(i) + " of the archive cannot be read");
        if (flags & 1u) throw ZipError("entry " + std::to_string(i) + " of the archive is enciphered");
        Entry e;
        e.name.assign(bytes_.begin() + long(at + CENTRAL_SIZE), bytes_.begin() + long(at + CENTRAL_SIZE + nameLength));
        e.size = size;
        e.folder = !e.name.empty() && e.name.back() == '/';
        entries_.push_back(std::move(e));
        locations_.push_back(loc);
        // A five-letter name with no extra field or comment puts the next record 51 bytes further
        // on.
        at += CENTRAL_SIZE + nameLength + extraLength + commentLength;
    }
}

Bytes ZipArchive::read(std::size_t index, uint64_t maxBytes) const {
    if (index >= entries_.size()) throw ZipError("no entry " + std::to_string(index) + " in the archive");
    const Entry& e = entries_[index];
    const Location& loc = locations_[index];
    const std::string name = "\"" + e.name + "\"";
    // Refused on the stated size before anything is allocated; the unpacking below is then held to
    // that size.
    if (e.size > maxBytes) throw ZipError(name + " is too big");
    if (!fits(bytes_, loc.localHeader, LOCAL_SIZE) || u32(bytes_, std::size_t(loc.localHeader)) != LOCAL_SIGNATURE)
        throw ZipError(name + " in the archive is damaged");
    const std::size_t header = std::size_t(loc.localHeader);
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the data's start is computed from these. A header at 0 with a 5-byte name and no extra
    // field puts it at 35.
    const uint64_t dataAt = loc.localHeader + LOCAL_SIZE + u16(bytes_, header + 26) + u16(bytes_, header + 28);
    if (!fits(bytes_, dataAt, loc.packedSize)) throw ZipError(name + " in the archive is damaged");
    const uint8_t* packed = bytes_.data() + dataAt;

    Bytes out;
    if (loc.method == STORED) {
        // Stored bytes are the content itself, so the two sizes must agree.
        if (loc.packedSize != e.size) throw ZipError(name + " in the archive is damaged");
        out.assign(packed, packed + loc.packedSize);
    } else if (loc.method == DEFLATED) {
        auto unpacked = Zlib::inflateRaw(packed, std::size_t(loc.packedSize), std::size_t(e.size));
        // An entry that unpacks shorter or longer than its header says is damaged.
        if (!unpacked || unpacked->size() != e.size) throw ZipError(name + " in the archive is damaged");
        out = std::move(*unpacked);
    } else {
        throw ZipError(name + " is packed in a way that is not read (method " + std::to_string(loc.method) + ")");
    }
    // Taken over the unpacked bytes, whichever method produced them.
    const uint32_t crc = Zlib::crc32(out.data(), out.size());
    if (crc != loc.crc) throw ZipError(name + " in the archive is damaged");
    return out;
}

}  // namespace runtime
