// The shipped string table must hold every key the game's code looks up by a
// literal, in every locale it lists; a missing key shows as empty text on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "runtime/Json.h"

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(StringTable, HoldsEveryLiteralKeyInEveryLocale) {
    const fs::path root = VELKARO_SOURCE_DIR;
    const auto table = runtime::Json::parse(readAll(root / "content/strings/strings.json"));
    const auto& loc = table.at("loc");
    std::set<std::string> locales;
    for (const auto& [code, value] : loc.at("lang").items()) locales.insert(code);
    ASSERT_FALSE(locales.empty());

    const std::regex literal(R"(\bloc(Num)?\("([A-Za-z0-9_]+)\")");
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        if (!entry.is_regular_file() || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
            continue;
        const std::string text = readAll(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
            keys.insert((*it)[2]);
    }
    for (const std::string& key : keys) {
        ASSERT_TRUE(loc.contains(key)) << "missing key " << key;
        for (const std::string& code : locales) EXPECT_TRUE(loc.at(key).contains(code)) << key << " in " << code;
    }
}
