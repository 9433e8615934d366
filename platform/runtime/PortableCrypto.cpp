/*
 * Computes MD5 digests and AES-128 counter-mode output in plain C++, without a crypto library.
 * `md5` feeds whole 64-byte blocks to `md5Block`, which folds each into a four-word state, then
 * does the same with a padded tail. `aes128Ctr` expands the key once, encrypts a running counter
 * block by block and XORs the result onto the data. The helpers share constant tables but no
 * mutable state, so calls are independent of each other.
 */
#include "runtime/PortableCrypto.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace runtime::portable {

namespace {

// MD5 (RFC 1321).
constexpr uint32_t MD5_K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int MD5_SHIFT[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                               5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                               4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                               6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// `n` must stay between 1 and 31, since shifting a 32-bit value by 32 is undefined; the shift
// table runs from 4 to 23.
uint32_t rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

void md5Block(uint32_t state[4], const uint8_t* block) {
    uint32_t m[16];
    // Words are put together byte by byte, lowest first, so the result does not depend on the
    // machine's byte order or on the block's alignment.
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[i * 4]) | (uint32_t(block[i * 4 + 1]) << 8) | (uint32_t(block[i * 4 + 2]) << 16) |
               (uint32_t(block[i * 4 + 3]) << 24);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Computed before the four variables rotate, because it needs the old `a` and `b`; the
        // assignments below must also keep their order, each reading a value not yet overwritten.
        const uint32_t next = b + rotl(a + f + MD5_K[i] + m[g], MD5_SHIFT[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the incoming state rather than replacing it chains the blocks, so each digest
    // depends on all blocks before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// AES-128 (FIPS 197): the forward cipher alone, which is all counter mode needs.
constexpr uint8_t SBOX[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, 0xca, 0x82, 0xc9,
    0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, 0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f,
    0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, 0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07,
    0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, 0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3,
    0x29, 0xe3, 0x2f, 0x84, 0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58,
    0xcf, 0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, 0x51, 0xa3,
    0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, 0xcd, 0x0c, 0x13, 0xec, 0x5f,
    0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, 0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88,
    0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, 0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac,
    0x62, 0x91, 0x95, 0xe4, 0x79, 0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a,
    0xae, 0x08, 0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, 0x70,
    0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, 0xe1, 0xf8, 0x98, 0x11,
    0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, 0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42,
    0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16};

// Doubles a value in AES's finite field: when the top bit is shifted out, 0x1b is XORed in. So
// 0x57 gives 0xae, while 0x80 gives 0x1b.
uint8_t xtime(uint8_t v) { return uint8_t((v << 1) ^ ((v & 0x80) ? 0x1b : 0)); }

using Block = std::array<uint8_t, 16>;

// Produces the key itself as round key 0 and ten more, each derived from the one before. Reads
// exactly 16 bytes from `key`, so the caller checks the length.
std::array<Block, 11> expandKey(const uint8_t* key) {
    std::array<Block, 11> rounds{};
    std::memcpy(rounds[0].data(), key, 16);
    uint8_t rcon = 1;
    for (int r = 1; r <= 10; ++r) {
        const Block& prev = rounds[r - 1];
        Block& next = rounds[r];
        // The last word of the previous round key, rotated by one byte (13, 14, 15, 12) and passed
        // through the S-box.
        uint8_t t[4] = {SBOX[prev[13]], SBOX[prev[14]], SBOX[prev[15]], SBOX[prev[12]]};
        t[0] ^= rcon;
        // Gives 1, 2, 4 and so on up to 0x80 for rounds 1 to 8, then 0x1b and 0x36 for rounds 9
        // and 10.
        rcon = xtime(rcon);
        for (int i = 0; i < 4; ++i) next[i] = prev[i] ^ t[i];
        // Must run upwards: each byte uses the one four places earlier in the same round key,
        // which has to be finished already.
        for (int i = 4; i < 16; ++i) next[i] = prev[i] ^ next[i - 4];
    }
    return rounds;
}

// Encrypts `s` in place, so a caller that still needs the input passes a copy.
void encryptBlock(const std::array<Block, 11>& rounds, Block& s) {
    for (int i = 0; i < 16; ++i) s[i] ^= rounds[0][i];
    for (int r = 1; r <= 10; ++r) {
        for (auto& b : s) b = SBOX[b];
        // Shift rows: the state is column-major, row i shifts left by i.
        Block t = s;
        // Reads from the copy `t`, as writing within `s` would destroy bytes still to be moved.
        // For column 3, row 1, the source column is (3 + 1) % 4 = 0, so s[13] takes t[1].
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) s[c * 4 + row] = t[((c + row) % 4) * 4 + row];
        // AES leaves the column mixing out of its last round; doing it there would give a
        // different cipher.
        if (r != 10)
            for (int c = 0; c < 4; ++c) {
                uint8_t* col = &s[c * 4];
                // The four old bytes are saved because each new one depends on all of them. The
                // first line works out to 2·a0 ^ 3·a1 ^ a2 ^ a3, since `all` cancels the lone a0
                // and `xtime` doubles a0 ^ a1.
                const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
                const uint8_t all = a0 ^ a1 ^ a2 ^ a3;
                col[0] = uint8_t(a0 ^ all ^ xtime(uint8_t(a0 ^ a1)));
                col[1] = uint8_t(a1 ^ all ^ xtime(uint8_t(a1 ^ a2)));
                col[2] = uint8_t(a2 ^ all ^ xtime(uint8_t(a2 ^ a3)));
                col[3] = uint8_t(a3 ^ all ^ xtime(uint8_t(a3 ^ a0)));
            }
        for (int i = 0; i < 16; ++i) s[i] ^= rounds[r][i];
    }
}

}  // namespace

Bytes md5(const void* data, std::size_t size) {
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::size_t done = 0;
    for (; size - done >= 64; done += 64) md5Block(state, bytes + done);
    // The tail, a 1 bit, zeros, and the length in bits (little-endian), in one or two blocks.
    uint8_t tail[128] = {};
    const std::size_t rest = size - done;
    // With nothing left over the copy is skipped, so empty input may come with a null pointer,
    // which `memcpy` must not be given.
    if (rest) std::memcpy(tail, bytes + done, rest);
    tail[rest] = 0x80;
    // The marker byte and the 8-byte length must fit behind the rest: 55 bytes make exactly 64 and
    // one block, 56 make 65 and need a second.
    const std::size_t blocks = rest + 1 + 8 <= 64 ? 1 : 2;
    const uint64_t bits = uint64_t(size) * 8;
    for (int i = 0; i < 8; ++i) tail[blocks * 64 - 8 + i] = uint8_t(bits >> (8 * i));
    for (std::size_t b = 0; b < blocks; ++b) md5Block(state, tail + b * 64);
    Bytes out(16);
    // Writes each state word lowest byte first, the order in which MD5 digests are defined.
    for (int i = 0; i < 16; ++i) out[i] = uint8_t(state[i / 4] >> (8 * (i % 4)));
    return out;
}

// XOR undoes itself, so the same call with the same key and iv both encrypts and decrypts. The
// output is as long as the input, without padding, and empty data gives an empty result.
Bytes aes128Ctr(const Bytes& key, const Bytes& iv, const Bytes& data) {
    if (key.size() != 16 || iv.size() != 16) throw std::invalid_argument("AES-128-CTR needs a 16-byte key and iv");
    const auto rounds = expandKey(key.data());
    Block counter;
    std::memcpy(counter.data(), iv.data(), 16);
    Bytes out(data.size());
    for (std::size_t at = 0; at < data.size(); at += 16) {
        // Works on a copy, because the cipher overwrites its block and the counter itself must
        // survive to be incremented.
        Block stream = counter;
        encryptBlock(rounds, stream);
        // A short last block uses just the start of the key stream: of 20 bytes, the second pass
        // handles 4 and drops the other 12 stream bytes.
        for (std::size_t i = 0; i < 16 && at + i < data.size(); ++i) out[at + i] = data[at + i] ^ stream[i];
        // The whole block is one big-endian 128-bit counter, as OpenSSL counts it.
        for (int i = 15; i >= 0 && ++counter[std::size_t(i)] == 0; --i) {
        }
    }
    return out;
}

}  // namespace runtime::portable
