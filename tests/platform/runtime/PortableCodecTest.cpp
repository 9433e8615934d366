// The browser build's own digests, cipher and deflate code held against the
// desktop's OpenSSL and zlib, over sizes that cross every block boundary.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "runtime/Crypto.h"
#include "runtime/PortableCrypto.h"
#include "runtime/PortableZlib.h"
#include "runtime/Zlib.h"

using namespace runtime;

namespace {
// The same arguments give the same bytes on every run, so a failure can be repeated. The alphabet
// is the number of distinct values, from 1 to 256: 4 gives bytes 0 to 3.
Bytes noise(std::size_t size, uint32_t seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out) b = uint8_t(rng() % uint32_t(alphabet));
    return out;
}

// MD5 pads with at least one byte and an 8-byte length. 55 + 9 = 64 still fits one block, while 56
// needs a second; 119 and 120 do the same at 128. Sizes 15 to 17 surround an AES block, and 70001
// is more than one stored deflate block can hold (65535).
const std::size_t SIZES[] = {0, 1, 15, 16, 17, 55, 56, 63, 64, 65, 119, 120, 128, 1000, 4096, 70001};

// Negative window bits make zlib leave out its header and checksum, which gives the bare stream
// that inflateRaw reads.
Bytes rawDeflate(const Bytes& data) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // With room for the worst case, a single deflate call with Z_FINISH must reach the end of the
    // stream. The bound depends on the settings, so it is asked for after the init.
    Bytes out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
}  // namespace

TEST(PortableCodecs, Md5AndAesCtrAnswerWhatOpenSslAnswers) {
    for (std::size_t size : SIZES) {
        const Bytes data = noise(size, uint32_t(size) + 1);
        EXPECT_EQ(portable::md5(data.data(), data.size()), md5(data.data(), data.size())) << size << " bytes";
        const Bytes key = noise(16, uint32_t(size) + 2);
        const Bytes iv = noise(16, uint32_t(size) + 3);
        EXPECT_EQ(portable::aes128Ctr(key, iv, data), aes128Ctr(key, iv, data)) << size << " bytes";
    }
    // The counter carries across all sixteen bytes of the block.
    const Bytes key = noise(16, 9), data = noise(80, 10);
    // The data fills five blocks, so the counter steps past its start. Here the first step carries
    // through fifteen bytes into the leading one, giving 01 and then zeros; from all FF it wraps
    // to zero.
    const Bytes nearWrap = *hexDecode("00ffffffffffffffffffffffffffffff");
    const Bytes wrap(16, 0xFF);
    EXPECT_EQ(portable::aes128Ctr(key, nearWrap, data), aes128Ctr(key, nearWrap, data));
    EXPECT_EQ(portable::aes128Ctr(key, wrap, data), aes128Ctr(key, wrap, data));
    // A key or counter block that is not exactly 16 bytes long is refused with an exception,
    // whether too short or too long.
    EXPECT_THROW(portable::aes128Ctr(Bytes(15), wrap, data), std::invalid_argument);
    EXPECT_THROW(portable::aes128Ctr(key, Bytes(17), data), std::invalid_argument);
}

TEST(PortableCodecs, DeflateStreamsTravelBothWaysBetweenStbAndZlib) {
    for (std::size_t size : SIZES) {
        // Text-like data (few symbols) compresses; noise is stored: both kinds of block.
        for (int alphabet : {4, 256}) {
            const Bytes data = noise(size, uint32_t(size) * 7 + uint32_t(alphabet), alphabet);
            const std::string what = std::to_string(size) + " bytes of " + std::to_string(alphabet) + " symbols";
            // Each side unpacks what the other packed, since a codec that made the same mistake in
            // both directions would pass its own round trip. The size bound is exact, so output
            // that just fills it must be accepted.
            const Bytes ours = portable::zlibCompress(data);
            EXPECT_EQ(Zlib::decompress(ours, data.size()), data) << what;
            const Bytes theirs = Zlib::compress(data);
            EXPECT_EQ(portable::zlibDecompress(theirs, data.size()), data) << what;
            const Bytes raw = rawDeflate(data);
            EXPECT_EQ(portable::inflateRaw(raw.data(), raw.size(), data.size()), data) << what;
            EXPECT_EQ(Zlib::inflateRaw(raw.data(), raw.size(), data.size()), data) << what;
            EXPECT_EQ(portable::crc32(data.data(), data.size()), Zlib::crc32(data.data(), data.size())) << what;
        }
    }
}

TEST(PortableCodecs, DamagedOrOverlongStreamsAreRefusedLikeZlibRefusesThem) {
    const Bytes data = noise(5000, 3, 8);
    const Bytes packed = Zlib::compress(data);
    Bytes badChecksum = packed;
    // A zlib stream ends with the checksum of its content, so the packed data stays intact and
    // only the checksum comparison can refuse it.
    badChecksum.back() ^= 1;
    const Bytes cut(packed.begin(), packed.begin() + long(packed.size() / 2));
    const Bytes raw = rawDeflate(data);
    const Bytes rawCut(raw.begin(), raw.begin() + long(raw.size() / 2));
    struct Case {
        const char* what;
        // Both answers are worked out while the table is built, so each damaged input has to be
        // ready above it.
        std::optional<Bytes> ours, theirs;
    } cases[] = {
        {"a damaged checksum", portable::zlibDecompress(badChecksum, data.size()), Zlib::decompress(badChecksum, data.size())},
        {"half a stream", portable::zlibDecompress(cut, data.size()), Zlib::decompress(cut, data.size())},
        {"one byte past the bound", portable::zlibDecompress(packed, data.size() - 1), Zlib::decompress(packed, data.size() - 1)},
        {"no stream", portable::zlibDecompress(toBytes("plain text, no zlib"), 100), Zlib::decompress(toBytes("plain text, no zlib"), 100)},
        {"half a raw stream", portable::inflateRaw(rawCut.data(), rawCut.size(), data.size()),
         Zlib::inflateRaw(rawCut.data(), rawCut.size(), data.size())},
        {"a raw stream past the bound", portable::inflateRaw(raw.data(), raw.size(), data.size() - 1),
         Zlib::inflateRaw(raw.data(), raw.size(), data.size() - 1)},
    };
    // A refusal is an empty optional: the part decoded before the damage or the bound is not
    // handed out.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.ours.has_value()) << c.what;
        EXPECT_FALSE(c.theirs.has_value()) << c.what;
    }
}
