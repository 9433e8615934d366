/*
 * Derives bounded integers, ranges and doubles from 32-bit words, and supplies a seeded generator
 * of such words. Replays depend on the number and order of draws, and below may use more than one.
 */
#include "runtime/Random.h"

#include <random>

namespace runtime {

uint32_t IRandomSource::below(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-shift with rejection of the biased low range.
    uint64_t m = uint64_t(nextU32()) * bound;
    uint32_t low = uint32_t(m);
    if (low < bound) {
        // This is 2^32 mod bound: for 6 it is 4, so a low half of 0 to 3 is drawn again. It is
        // less than bound, so the outer test often spares the division.
        const uint32_t threshold = uint32_t(-bound) % bound;
        while (low < threshold) {
            m = uint64_t(nextU32()) * bound;
            low = uint32_t(m);
        }
    }
    return uint32_t(m >> 32);
}

int64_t IRandomSource::between(int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    const uint64_t span = uint64_t(hi - lo) + 1;
    if (span <= 0xFFFFFFFFull) return lo + int64_t(below(uint32_t(span)));
    // Wide ranges: combine two words and reduce by modulo (bias below 2^-32).
    const uint64_t word = (uint64_t(nextU32()) << 32) | nextU32();
    return lo + int64_t(span == 0 ? word : word % span);
}

double IRandomSource::nextDouble() { return nextU32() * (1.0 / 4294967296.0); }

SeededRandom::SeededRandom(uint64_t seedValue, uint64_t stream) { seed(seedValue, stream); }

void SeededRandom::seed(uint64_t seedValue, uint64_t stream) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (stream << 1u) | 1u;
    nextU32();
    state_ += seedValue;
    nextU32();
}

uint32_t SeededRandom::nextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = uint32_t(old >> 59u);
    // The mask turns a left shift of 32, undefined when rot is 0, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

SeededRandom makeEntropySeededRandom() {
    std::random_device device;
    const uint64_t seed = (uint64_t(device()) << 32) | device();
    return SeededRandom(seed);
}

}  // namespace runtime
