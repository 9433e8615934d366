// The browser build's zip writer: a plain zip archive of deflated files,
// written here with stb's deflate (see runtime/PortableZlib.h) in place of libzip.
#include <stdexcept>

#include "anim/ZipWriter.h"
#include "runtime/PortableZlib.h"

namespace anim {

namespace {
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
}  // namespace

void ZipWriter::add(std::string name, std::vector<uint8_t> bytes) { files_.emplace_back(std::move(name), std::move(bytes)); }

void ZipWriter::add(std::string name, const std::string& text) {
    add(std::move(name), std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ZipWriter::finish() const {
    // A later file of the same name replaces an earlier one, as libzip's overwrite does.
    std::vector<const std::pair<std::string, std::vector<uint8_t>>*> files;
    for (const auto& file : files_) {
        bool replaced = false;
        for (auto& kept : files)
            if (kept->first == file.first) {
                kept = &file;
                replaced = true;
            }
        if (!replaced) files.push_back(&file);
    }
    if (files.size() > 0xFFFF) throw std::runtime_error("zip: too many files");
    std::vector<uint8_t> out, central;
    for (const auto* file : files) {
        const auto& [name, bytes] = *file;
        if (name.size() > 0xFFFF || bytes.size() > 0xFFFFFFF0u) throw std::runtime_error("zip: cannot add " + name);
        // A zlib stream less its two-byte header and four-byte checksum is the raw deflate stream.
        const std::vector<uint8_t> zlib = runtime::portable::zlibCompress(bytes);
        const std::vector<uint8_t> packed(zlib.begin() + 2, zlib.end() - 4);
        const uint32_t crc = runtime::portable::crc32(bytes.data(), bytes.size());
        const uint32_t offset = uint32_t(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);      // version needed
        put16(out, 0x0800);  // names in UTF-8
        put16(out, 8);       // deflated
        put16(out, 0);
        put16(out, 0x21);  // 1980-01-01
        put32(out, crc);
        put32(out, uint32_t(packed.size()));
        put32(out, uint32_t(bytes.size()));
        put16(out, uint32_t(name.size()));
        put16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), packed.begin(), packed.end());

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, 8);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, uint32_t(packed.size()));
        put32(central, uint32_t(bytes.size()));
        put16(central, uint32_t(name.size()));
        put16(central, 0);  // extra
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, 0);  // external attributes
        put32(central, offset);
        central.insert(central.end(), name.begin(), name.end());
    }
    const uint32_t centralOffset = uint32_t(out.size());
    out.insert(out.end(), central.begin(), central.end());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, uint32_t(files.size()));
    put16(out, uint32_t(files.size()));
    put32(out, uint32_t(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

}  // namespace anim
