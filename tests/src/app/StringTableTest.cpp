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

// A key written twice keeps only one of its texts, silently: each key of the
// table stands once (two Russian texts of one title went unnoticed this way).
TEST(StringTable, EveryKeyStandsOnce) {
    const fs::path root = VELKARO_SOURCE_DIR;
    std::set<std::string> seen, twice;
    const auto table = runtime::Json::parse(
        readAll(root / "content/strings/strings.json"),
        [&](int depth, runtime::Json::parse_event_t event, runtime::Json& parsed) {
            if (event == runtime::Json::parse_event_t::key && depth == 2 && !seen.insert(parsed.get<std::string>()).second)
                twice.insert(parsed.get<std::string>());
            return true;
        });
    ASSERT_TRUE(table.contains("loc"));
    EXPECT_FALSE(seen.empty());
    EXPECT_TRUE(twice.empty()) << "written twice: " << *twice.begin();
}
