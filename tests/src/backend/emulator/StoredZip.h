#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Crypto.h"

// A zip archive of stored (uncompressed) entries, built byte by byte, so a
// test can give any entry any name, however hostile.
inline runtime::Bytes storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    runtime::Bytes out, central;
    auto u16 = [](runtime::Bytes& b, uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](runtime::Bytes& b, uint32_t v) {
        u16(b, v & 0xFFFF);
        u16(b, v >> 16);
    };
    for (const auto& [name, text] : entries) {
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
        const uint32_t offset = uint32_t(out.size());
        u32(out, 0x04034b50);
        for (uint32_t v : {20u, 0u, 0u, 0u, 0u}) u16(out, v);  // version, flags, stored, time, date
        u32(out, crc);
        u32(out, uint32_t(text.size()));
        u32(out, uint32_t(text.size()));
        u16(out, uint32_t(name.size()));
        u16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), text.begin(), text.end());

        u32(central, 0x02014b50);
        for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u}) u16(central, v);  // made by, needed, flags, stored, time, date
        u32(central, crc);
        u32(central, uint32_t(text.size()));
        u32(central, uint32_t(text.size()));
        u16(central, uint32_t(name.size()));
        for (uint32_t v : {0u, 0u, 0u, 0u}) u16(central, v);  // extra, comment, disk, internal attributes
        u32(central, 0);                                        // external attributes
        u32(central, offset);
        central.insert(central.end(), name.begin(), name.end());
    }
    const uint32_t centralOffset = uint32_t(out.size());
    out.insert(out.end(), central.begin(), central.end());
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    u16(out, uint32_t(entries.size()));
    u16(out, uint32_t(entries.size()));
    u32(out, uint32_t(central.size()));
    u32(out, centralOffset);
    u16(out, 0);
    return out;
}
