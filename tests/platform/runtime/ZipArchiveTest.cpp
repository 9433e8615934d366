/*
 * Packs a small archive in memory with ZipWriter and reads it back through ZipArchive, then
 * damages copies of it. A broken structure is refused by the constructor, while damage inside an
 * entry shows only when that entry is read.
 */
#include <gtest/gtest.h>

#include "anim/ZipWriter.h"
#include "runtime/ZipArchive.h"

using namespace runtime;

namespace {
Bytes archive() {
    anim::ZipWriter w;
    w.add("1/1.json", std::string(5000, 'a') + "end");
    w.add("empty.json", std::string());
    w.add("2/", std::string());
    return w.finish();
}
}  // namespace

TEST(ZipArchive, ReadsWhatTheReferenceWriterPacked) {
    ZipArchive zip(archive());
    ASSERT_EQ(zip.entries().size(), 3u);
    EXPECT_EQ(zip.entries()[0].name, "1/1.json");
    EXPECT_EQ(zip.entries()[0].size, 5003u);
    EXPECT_TRUE(zip.entries()[2].folder);
    EXPECT_EQ(toString(zip.read(0, 1 << 20)), std::string(5000, 'a') + "end");
    EXPECT_TRUE(zip.read(1, 0).empty());
    // The entry holds 5003 bytes, so this cap is one too small; index 3 below is one past the last
    // entry.
    EXPECT_THROW(zip.read(0, 5002), ZipError) << "the cap holds whatever the entry";
    EXPECT_THROW(zip.read(3, 100), ZipError);
}

TEST(ZipArchive, DamagedOrForeignBytesAreAClearError) {
    const Bytes good = archive();
    Bytes flipped = good;
    // The 30-byte local header and the 8-byte name "1/1.json" take bytes 0 to 37.
    flipped[40] ^= 0xFF;  // inside the first entry's packed data
    Bytes truncated(good.begin(), good.begin() + long(good.size() / 2));
    Bytes directoryOutside = good;
    // The end record's directory offset points past the archive.
    for (std::size_t at = good.size() - 22;; --at)
        if (good[at] == 0x50 && good[at + 1] == 0x4b && good[at + 2] == 0x05 && good[at + 3] == 0x06) {
            // The offset is little-endian in bytes 16 to 19 of the end record. Setting its lowest
            // and highest byte makes it at least 0x7F0000F0, far beyond this small archive.
            directoryOutside[at + 16] = 0xF0;
            directoryOutside[at + 19] = 0x7F;
            break;
        }
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {{"empty", {}},
                 {"not a zip", toBytes("this is no archive, it is text that is long enough")},
                 {"truncated", truncated},
                 {"directory outside", directoryOutside}};
    for (const auto& c : cases) EXPECT_THROW(ZipArchive{c.bytes}, ZipError) << c.name;
    // Constructing succeeds because the directory is intact.
    ZipArchive zip(flipped);
    EXPECT_THROW(zip.read(0, 1 << 20), ZipError) << "a damaged entry fails its checksum";
}
