#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Json.h"

using namespace runtime;
using namespace std::string_literals;

namespace {
std::string nestedArrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
std::string nestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
}
std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
}  // namespace

TEST(BoundedJson, BadTextIsAnErrorThatSaysWhatNeverAThrow) {
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"number beyond a double", R"({"x": 1e999})", "number overflow"},
        {"negative number beyond a double", "[-1e999]", "number overflow"},
        {"10,000 nested arrays", nestedArrays(10000), "nesting deeper than 64"},
        {"100,000 nested arrays", nestedArrays(100000), "nesting deeper than 64"},
        {"deep objects", nestedObjects(5000), "nesting deeper than 64"},
        {"one level too deep", nestedArrays(65), "nesting deeper than 64"},
        {"cut short", R"({"a": [1, 2)", "parse error"},
        {"trailing bytes", "{} x", "parse error"},
        {"invalid UTF-8", "\"\xff\xfe\"", "parse error"},
        {"empty", "", "parse error"},
        {"brackets inside texts do not count", "[\"" + std::string(100, '[') + "\"", "parse error"},
    };
    for (const auto& c : cases) {
        JsonError error;
        EXPECT_EQ(parseJson(c.text, &error), std::nullopt) << c.name;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.name << ": " << error.message;
    }
}

TEST(BoundedJson, DocumentsWithinTheBoundsReadAsTheLibraryReadsThem) {
    for (const std::string& text : {std::string(R"({"a": [1, -2, 2.5, "x", true, null, {"b": {}}], "a2": "Привет"})"),
                                   nestedArrays(64), nestedObjects(63), std::string("[1e308]"), std::string("7")}) {
        JsonError error;
        const auto parsed = parseJson(text, &error);
        ASSERT_TRUE(parsed) << error.message;
        EXPECT_EQ(*parsed, Json::parse(text));
    }
    // Where reading stopped, as an offset into the text.
    JsonError error;
    EXPECT_FALSE(parseJson("{\"a\": [1, 2}", &error));
    EXPECT_EQ(error.offset, 11u);  // the "}"
    EXPECT_FALSE(parseJson("[[[[[", &error, JsonLimits{3}));
    EXPECT_EQ(error.offset, 3u);
    // Duplicate keys keep the last value, as the library does.
    EXPECT_EQ(parseJson(R"({"k": 1, "k": 2})")->at("k"), 2);
    // A tighter bound for a caller that wants one.
    EXPECT_EQ(parseJson(nestedArrays(5), nullptr, JsonLimits{4}), std::nullopt);
}

TEST(BoundedJson, CborCountsAndNestingAreBoundedByTheInput) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        const char* says;
    } cases[] = {
        // A map and an array that claim 2^63 entries in a few bytes.
        {"huge map", bytes("\xbb\x7f\xff\xff\xff\xff\xff\xff\xff"), "elements in 9 bytes"},
        {"huge array", bytes("\x9b\x7f\xff\xff\xff\xff\xff\xff\xff"), "elements in 9 bytes"},
        // Counts that a 32-bit size would cut to what follows (2^32 + 1 read as 1)
        // or to its "no count" value (read as an indefinite length up to the
        // break), and the 64-bit size's own "no count" value.
        {"2^32 + 1 entries holding one", bytes("\x9b\x00\x00\x00\x01\x00\x00\x00\x01\x01"s),
         "array of 4294967297 elements in 10 bytes"},
        {"a map of 2^32 + 1 entries holding one", bytes("\xbb\x00\x00\x00\x01\x00\x00\x00\x01\x61\x61\x01"s),
         "object of 4294967297 elements in 12 bytes"},
        {"2^32 - 1 entries, then a break", bytes("\x9a\xff\xff\xff\xff\x01\xff"), "array of 4294967295 elements in 7 bytes"},
        {"2^64 - 1 entries, then a break", bytes("\x9b\xff\xff\xff\xff\xff\xff\xff\xff\x01\xff"),
         "array of 18446744073709551615 elements in 11 bytes"},
        {"2^32 + 1 entries inside a map", bytes("\xa1\x61\x61\x9b\x00\x00\x00\x01\x00\x00\x00\x01\x01"s),
         "array of 4294967297 elements in 13 bytes"},
        {"deep arrays", std::vector<std::uint8_t>(100000, 0x81), "nesting deeper than 64"},
        // The library reads an indefinite-length string chunk by chunk, once
        // more deeply for each chunk that is itself indefinite: every kind of
        // nesting counts against the bound.
        {"nested indefinite text strings", std::vector<std::uint8_t>(50000, 0x7f), "nesting deeper than 64"},
        {"nested indefinite byte strings", std::vector<std::uint8_t>(50000, 0x5f), "nesting deeper than 64"},
        {"nested indefinite strings as a map key", bytes("\xa1" + std::string(50000, '\x7f')), "nesting deeper than 64"},
        {"nested byte strings in an indefinite map", bytes("\xbf" + std::string(50000, '\x5f')), "nesting deeper than 64"},
        {"nested tags", bytes("\xa1\x61\x61" + std::string(50000, '\xc6')), "nesting deeper than 64"},
        {"64 arrays around an indefinite string", bytes(std::string(64, '\x81') + "\x7f\x61\x61\xff"),
         "nesting deeper than 64"},
        {"cut string", bytes("\x78\xff" "abc"), "parse error"},
        {"tag", bytes("\xc1\x00"), "parse error"},
        {"empty", {}, "parse error"},
    };
    for (const auto& c : cases) {
        JsonError error;
        EXPECT_EQ(parseCbor(c.data.data(), c.data.size(), &error), std::nullopt) << c.name;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.name << ": " << error.message;
    }
    const Json doc = {{"a", {1, 2, Json::binary({0, 255})}}, {"b", "x"}};
    const auto encoded = Json::to_cbor(doc);
    const auto decoded = parseCbor(encoded.data(), encoded.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, doc);
    EXPECT_TRUE(decoded->at("a")[2].is_binary());
    // Indefinite-length items within the bound read as the library reads them.
    struct Readable {
        std::string cbor;
        Json doc;
    } readable[] = {
        {"\x7f\x61\x61\x62\x62\x63\xff", "abc"},
        {"\xa1\x7f\x61\x6b\x61\x79\xff\x01", {{"ky", 1}}},
        {"\x9f\x01\x5f\x41\x07\x41\x01\xff\xff", {1, Json::binary({7, 1})}},
        {"\xbf\x61\x61\x9f\xff\xff", {{"a", Json::array()}}},
        {std::string(63, '\x81') + "\x7f\x61\x61\xff", Json::parse(std::string(63, '[') + "\"a\"" + std::string(63, ']'))},
        {std::string(64, '\x81') + "\x01", Json::parse(nestedArrays(64).insert(64, "1"))},
    };
    for (const auto& r : readable) {
        const auto data = bytes(r.cbor);
        JsonError error;
        const auto read = parseCbor(data.data(), data.size(), &error);
        ASSERT_TRUE(read) << r.doc.dump() << ": " << error.message;
        EXPECT_EQ(*read, r.doc);
    }
    // Bytes inside a byte string that look like a huge count are data.
    const auto lookalike = bytes("\x82\x49\x9b\xff\xff\xff\xff\xff\xff\xff\xff\x01");
    const auto read = parseCbor(lookalike.data(), lookalike.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(1), 1);
    EXPECT_EQ(read->at(0).get_binary().size(), 9u);
}
