// The level files packed with the game: what the game's level reader reads
// from each packed copy is the level as authored, in fewer bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/Json.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(PackedLevels, EveryPackedLevelReadsBackAsAuthoredInFewerBytes) {
    const fs::path authored = fs::path(VELKARO_SOURCE_DIR) / "content/levels";
    const fs::path packed = fs::path(VELKARO_BUILT_CONTENT) / "levels";
    int files = 0;
    std::uintmax_t authoredBytes = 0, packedBytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(authored)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const fs::path copy = packed / fs::relative(entry.path(), authored);
        SCOPED_TRACE(copy.string());
        ASSERT_TRUE(fs::is_regular_file(copy));
        const std::string original = readFile(entry.path()), text = readFile(copy);
        runtime::JsonError error;
        const auto read = runtime::parseJson(text, &error);
        ASSERT_TRUE(read) << error.message;
        EXPECT_EQ(*read, *runtime::parseJson(original));
        EXPECT_LE(text.size(), original.size());
        authoredBytes += original.size();
        packedBytes += text.size();
        ++files;
    }
    ASSERT_GT(files, 0);
    // The authored layout's spaces and line breaks are not packed.
    EXPECT_LT(packedBytes, authoredBytes * 7 / 10);
}
