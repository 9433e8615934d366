#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "anim/ZipReader.h"
#include "anim/ZipWriter.h"

// libzip reads an archive in place: a reader made from a temporary must keep
// the bytes itself. The archive is large enough that freed memory goes back
// to the system, so a borrowed buffer faults on the first read.
TEST(ZipReader, KeepsTheBytesOfATemporaryArchive) {
    std::string noise(600000, '\0');
    uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    anim::ZipWriter writer;
    writer.add("noise.bin", noise);
    anim::ZipReader reader(writer.finish());
    std::vector<std::vector<uint8_t>> churn(8, std::vector<uint8_t>(700000, 0xAB));
    ASSERT_EQ(reader.names(), std::vector<std::string>{"noise.bin"});
    const std::vector<uint8_t> read = reader.read("noise.bin");
    EXPECT_EQ(std::string(read.begin(), read.end()), noise);
}
