/*
 * Checks digests, text encodings and AES in counter mode against fixed expected values, then feeds
 * the decoders and the cipher malformed input. The decoders report bad text through an empty
 * optional, while the cipher throws on a key of the wrong size.
 */
#include <gtest/gtest.h>

#include "runtime/Crypto.h"

using namespace runtime;

TEST(Crypto, Md5KnownDigests) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Crypto, HexRoundTripAndErrors) {
    Bytes b{0x00, 0x7f, 0xff, 0x10};
    EXPECT_EQ(hexEncode(b), "007fff10");
    // Upper-case digits decode too, though encoding writes lower case.
    EXPECT_EQ(hexDecode("007FFF10"), b);
    // An odd number of digits leaves half a byte, so the whole text is refused.
    EXPECT_FALSE(hexDecode("abc").has_value());
    EXPECT_FALSE(hexDecode("zz").has_value());
}

TEST(Crypto, Base64Table) {
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(std::string_view(c.plain)), c.encoded);
        auto decoded = base64Decode(c.encoded);
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(toString(*decoded), c.plain);
    }
    // A line break between groups is skipped.
    EXPECT_EQ(toString(*base64Decode("Zm9v\nYmFy")), "foobar");
    // Refused in turn: a group short of four characters, padding before a data character, and a
    // character outside the alphabet.
    EXPECT_FALSE(base64Decode("Zm9").has_value());
    EXPECT_FALSE(base64Decode("Zm=v").has_value());
    EXPECT_FALSE(base64Decode("Zm9*").has_value());
}

TEST(Crypto, AesCtrRoundTripsAndMatchesKnownVector) {
    // NIST SP 800-38A F.5.1, first block.
    Bytes key = *hexDecode("2b7e151628aed2a6abf7158809cf4f3c");
    Bytes iv = *hexDecode("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    Bytes plain = *hexDecode("6bc1bee22e409f96e93d7e117393172a");
    Bytes cipher = aes128Ctr(key, iv, plain);
    EXPECT_EQ(hexEncode(cipher), "874d6191b620e3261bef6864990db6ce");
    // Counter mode XORs the data with a key stream, so the same call with the same key and iv also
    // decrypts.
    EXPECT_EQ(aes128Ctr(key, iv, cipher), plain);
    EXPECT_THROW(aes128Ctr(Bytes(5), iv, plain), std::invalid_argument);
}
