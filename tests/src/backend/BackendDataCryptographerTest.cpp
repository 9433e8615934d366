/*
 * Checks the message cipher from both sides: split takes apart what encrypt writes, while
 * serverAnswer and the openssl command line build what decrypt reads. An encrypted text is a
 * 32-character signature followed by the base64 of a 16-byte vector and the AES-CTR text, and
 * decrypt is given the base64 part alone. The tests share only constants, so they can run in any
 * order. The last one covers the variant that ciphers nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "backend/crypto/BackendDataCryptographer.h"
#include "backend/crypto/NullableDataCryptographer.h"
#include "core/utils/JSONToString.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Crypto.h"

using namespace game;
using runtime::Json;

namespace {
// The tests' own settings; the game's come from its configuration.
const std::string PASSWORD = "0123456789abcdef";
const std::string SIGNING_KEY = "test-sign-key";

BackendDataCryptographer cipher() { return BackendDataCryptographer(PASSWORD, SIGNING_KEY); }

struct Parts {
    std::string signature;
    std::string base64;
    runtime::Bytes iv, ciphered;
};
// The signature is an MD5 in hex, hence the fixed 32 characters; substr throws if the text is
// shorter than that. A body that isn't base64 or has fewer than 16 bytes leaves iv and ciphered
// empty, so the caller's comparison fails and nothing is read past the end.
Parts split(const std::string& text) {
    Parts p;
    p.signature = text.substr(0, 32);
    p.base64 = text.substr(32);
    const auto body = runtime::base64Decode(p.base64);
    if (!body || body->size() < 16) return p;
    p.iv.assign(body->begin(), body->begin() + 16);
    p.ciphered.assign(body->begin() + 16, body->end());
    return p;
}
// Ciphers a decipherable body the way the server does: vector + AES-CTR text.
std::string serverAnswer(const std::string& plain, const runtime::Bytes& iv = runtime::Bytes(16, 7)) {
    runtime::Bytes body = iv;
    // CTR is a stream mode: the ciphered text is as long as the plain one, so a row of any length,
    // even an empty one, needs no padding here.
    const auto c = runtime::aes128Ctr(runtime::toBytes(PASSWORD), iv, runtime::toBytes(plain));
    body.insert(body.end(), c.begin(), c.end());
    return runtime::base64Encode(body);
}

// Collects the command's standard output by byte count, so zero bytes in deciphered text survive.
// A pipe that can't be opened gives an empty string, the same as a command that prints nothing.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(BackendDataCryptographer, RoundTripsAndSizesTheBodyInWholeBlocks) {
    const auto c = cipher();
    const std::vector<Json> inputs = {
        Json::object(),
        {{"data", nullptr}, {"version", "1.0"}},
        {{"data", {{"text", "Привет, \"мир\" {}"}, {"n", -0.5}, {"list", {1, 2, 3}}}}},
        {{"data", std::string(1000, 'x')}},
    };
    for (const Json& input : inputs) {
        const std::string text = c.encrypt(input);
        EXPECT_EQ(c.decrypt(split(text).base64), input) << input.dump();
        const std::size_t n = JSONToString::convert(input, true).size();
        const Parts p = split(text);
        // The vector's 16 bytes plus the text rounded up to whole blocks. The 1000-character row
        // makes 1012 bytes of JSON, so 1024 ciphered and 1040 in all.
        EXPECT_EQ(p.iv.size() + p.ciphered.size(), 16 + (n + 15) / 16 * 16) << input.dump();
        EXPECT_EQ(p.signature, c.signatureFor(p.base64.size()));
    }
}

TEST(BackendDataCryptographer, SixteenByteTextGivesFortyFourBase64CharactersSignedWithTheirCount) {
    const auto c = cipher();
    const Json input = {{"data", "abcd"}};  // {"data": "abcd"} is 16 bytes
    ASSERT_EQ(JSONToString::convert(input, true).size(), 16u);
    const std::string first = c.encrypt(input), second = c.encrypt(input);
    // 16 bytes of vector and 16 of text make 32, and base64 turns each started group of 3 into 4
    // characters: 11 groups, 44 characters. That count, written in decimal before the key, is what
    // gets hashed.
    EXPECT_EQ(first.size(), 32u + 44u);
    EXPECT_EQ(first.substr(0, 32), runtime::md5Hex("44" + SIGNING_KEY));
    EXPECT_NE(first, second) << "a fresh vector for every call";
    EXPECT_EQ(first.substr(0, 32), second.substr(0, 32)) << "the signature depends only on the length";
}

TEST(BackendDataCryptographer, DecipheringToleratesWhatFollowsOrPrecedesTheDocument) {
    const auto c = cipher();
    const Json doc = {{"data", {{"ok", true}}}, {"error", nullptr}};
    const std::string text = doc.dump();
    struct Row {
        const char* name;
        std::string plain;
        std::optional<Json> expected;
    };
    // The document runs from the first opening brace to the one that balances it, and braces
    // inside strings are counted as well. In the row with "}" as a value the cut therefore ends
    // inside the string, at {"a": "}, which doesn't parse. The braces in the round-trip test's
    // text do no harm because they are balanced.
    const std::vector<Row> rows = {
        {"exact", text, doc},
        {"zero bytes after", text + std::string(9, '\0'), doc},
        {"text after the last brace", text + "trailing", doc},
        {"text before the first brace", "xx" + text, doc},
        {"a second document", text + text, doc},
        {"braces in strings count too", R"({"a": "}"} {"b": 2})", std::nullopt},
        {"no brace at all", "[1, 2, 3]", std::nullopt},
        {"empty", "", std::nullopt},
        {"braces never close", "{\"a\": {\"b\": 1}", std::nullopt},
    };
    for (const Row& row : rows) {
        const std::string answer = serverAnswer(row.plain);
        if (row.expected) {
            EXPECT_EQ(c.decrypt(answer), *row.expected) << row.name;
        } else {
            EXPECT_THROW(c.decrypt(answer), std::runtime_error) << row.name;
        }
    }
    // The last of these decodes properly but to 5 bytes, too few to hold the 16-byte vector.
    for (const std::string& bad : std::vector<std::string>{"not base64!", "", runtime::base64Encode(std::string("short"))})
        EXPECT_THROW(c.decrypt(bad), std::runtime_error) << bad;
}

TEST(BackendDataCryptographer, SettingsOfTheWrongLengthAreRefusedWithoutShowingThem) {
    for (const auto& [password, key] : std::vector<std::pair<std::string, std::string>>{
             {"short", SIGNING_KEY}, {PASSWORD + "x", SIGNING_KEY}, {PASSWORD, "twelve-chars"}, {PASSWORD, ""}}) {
        try {
            const BackendDataCryptographer made(password, key);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            // The emptiness test comes first because find reports an empty string at position 0 of
            // any message, which would fail the row with the empty key. Both settings are looked
            // for in each row, including the one whose length is right.
            EXPECT_TRUE(password.empty() || what.find(password) == std::string::npos) << what;
            EXPECT_TRUE(key.empty() || what.find(key) == std::string::npos) << what;
        }
    }
}

// An independent AES-CTR: the openssl command line deciphers what we cipher,
// and we decipher what it ciphers.
TEST(BackendDataCryptographer, AgreesWithTheOpensslCommandLine) {
    if (run("command -v openssl").empty()) GTEST_SKIP() << "no openssl command";
    TempFolder tmp;
    const auto c = cipher();
    const std::string keyHex = runtime::hexEncode(runtime::toBytes(PASSWORD));

    const Json envelope = {{"data", {{"island", 3}, {"level", 12}}}, {"version", "0.1.0"}, {"timestamp", 1.5e12}};
    const Parts p = split(c.encrypt(envelope));
    const auto cipherFile = tmp.path() / "ours.bin";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before openssl opens it.
    std::ofstream(cipherFile, std::ios::binary).write(reinterpret_cast<const char*>(p.ciphered.data()),
                                                      std::streamsize(p.ciphered.size()));
    const std::string plain = run("openssl enc -d -aes-128-ctr -nopad -K " + keyHex + " -iv " +
                                  runtime::hexEncode(p.iv) + " -in " + cipherFile.string());
    std::string expected = JSONToString::convert(envelope, true);
    // encrypt fills the last block with zero bytes, and CTR deciphering hands them back, so the
    // expected text has to carry the same filling.
    expected.resize((expected.size() + 15) / 16 * 16, '\0');
    EXPECT_EQ(plain, expected);

    const std::string answer = R"({"data": {"url": "https://x/1.json"}, "profile": {"coins": 10}})";
    const auto plainFile = tmp.path() / "plain.txt", theirs = tmp.path() / "theirs.bin";
    std::ofstream(plainFile, std::ios::binary) << answer;
    // The counter carries out of its low bytes on the third block.
    const std::string ivHex = "000102030405060708090a0bfffffffe";
    // The first two blocks use counters ending in fffffffe and ffffffff; the third turns those
    // four bytes to zero and raises the 0b before them to 0c. The answer is 63 bytes, four blocks,
    // so it does reach the carry.
    run("openssl enc -e -aes-128-ctr -nopad -K " + keyHex + " -iv " + ivHex + " -in " + plainFile.string() +
        " -out " + theirs.string());
    runtime::Bytes body = *runtime::hexDecode(ivHex);
    const std::string ciphered = readAll(theirs);
    // Equal lengths show that openssl ran and added no padding; a missing output file would read
    // as empty and stop the test here.
    ASSERT_EQ(ciphered.size(), answer.size());
    body.insert(body.end(), ciphered.begin(), ciphered.end());
    EXPECT_EQ(c.decrypt(runtime::base64Encode(body)), Json::parse(answer));
}

TEST(NullableDataCryptographer, WritesUnquotedKeysAndParsesPlainJson) {
    const NullableDataCryptographer plain;
    // Keys come out in sorted order, not in the order given, so the text is predictable.
    EXPECT_EQ(plain.encrypt({{"b", 1}, {"a", "x"}}), "{a: \"x\",b: 1}");
    EXPECT_EQ(plain.decrypt("{\"a\": [1]}"), Json({{"a", {1}}}));
    EXPECT_THROW(plain.decrypt("{\"a\": "), std::runtime_error);
}
