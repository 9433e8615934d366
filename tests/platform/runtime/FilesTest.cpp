// Reading a whole file: every byte back, whatever its size against the
// blocks it is read in, in no more room than the file takes (the bytes are
// often kept as read), and nothing for a file that is not there.
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "runtime/Files.h"

using runtime::Bytes;
using runtime::Files;

TEST(Files, ReadFileGivesBackEveryByteWrittenAtAnySize) {
    TempFolder folder;
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(65535), std::size_t(65536),
                             std::size_t(65537), std::size_t(300001)}) {
        SCOPED_TRACE(size);
        Bytes written(size);
        for (std::size_t i = 0; i < size; ++i) written[i] = static_cast<uint8_t>((i * 131 + i / 251) & 255);
        const auto file = folder.path() / ("f" + std::to_string(size));
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(written.data()),
                                                   static_cast<std::streamsize>(size));
        const std::optional<Bytes> read = Files::readFile(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, written);
        EXPECT_EQ(read->capacity(), size) << "read into the file's own size";
    }
    EXPECT_EQ(Files::readFile(folder.path() / "missing"), std::nullopt);
}
