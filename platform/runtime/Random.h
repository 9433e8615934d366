#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace runtime {

// A source of random 32-bit words. Everything random in the program draws from
// one of these, so a seed replays the same game. Range reduction and shuffling
// are our own (not the standard library's distributions), so the same seed gives
// the same numbers on every platform and compiler.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    virtual uint32_t nextU32() = 0;

    // Uniform in [0, bound); 0 when bound is 0. Unbiased (rejection sampling).
    uint32_t below(uint32_t bound);
    // Uniform in [lo, hi] (inclusive); lo when hi < lo.
    int64_t between(int64_t lo, int64_t hi);
    // Uniform in [0, 1), 32 bits of resolution.
    double nextDouble();
};

// PCG32 (XSH RR): small, fast and well distributed.
class SeededRandom final : public IRandomSource {
public:
    explicit SeededRandom(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);
    void seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);
    uint32_t nextU32() override;

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// A source seeded from the system's entropy, for play outside tests.
SeededRandom makeEntropySeededRandom();

// Fisher–Yates shuffle on the given source.
template <typename T>
void shuffle(std::vector<T>& items, IRandomSource& random) {
    for (std::size_t i = items.size(); i > 1; --i) {
        std::size_t j = random.below(static_cast<uint32_t>(i));
        using std::swap;
        swap(items[i - 1], items[j]);
    }
}

}  // namespace runtime
