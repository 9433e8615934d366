#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace runtime {

// The mixer's way to keep its sum from clipping. Every channel goes into the
// mixer's sum at HEADROOM of its volume, so that the sum (which the mixer
// saturates at full scale) has room for several loud sounds at once. After the
// mix, `process` brings the level back (by 1 / HEADROOM) and limits the peaks:
// where a sample would pass CEILING, the gain drops at once to just what keeps
// it there, and comes back to 1 over about RELEASE_SECONDS. No sample leaves
// louder than CEILING; a sum that never reaches it passes unchanged.
class MixLimiter {
public:
    static constexpr double HEADROOM = 0.5;
    static constexpr double CEILING = 0.89;  // about -1 dBFS
    static constexpr double RELEASE_SECONDS = 0.08;

    explicit MixLimiter(int sampleRate)
        : release_(1.0 - std::exp(-1.0 / (RELEASE_SECONDS * (sampleRate > 0 ? sampleRate : 22050)))) {}

    // The gain that limiting takes off the current sample (1: none).
    double gain() const noexcept { return gain_; }

    // Signed 16-bit samples of the mixer's sum, in place.
    void process(int16_t* samples, std::size_t count) {
        constexpr double FULL = 32767.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double x = samples[i] / FULL / HEADROOM;
            const double level = std::fabs(x);
            const double needed = level > CEILING ? CEILING / level : 1.0;
            if (needed < gain_) {
                gain_ = needed;
            } else {
                gain_ += (1.0 - gain_) * release_;
                if (gain_ > needed) gain_ = needed;
            }
            samples[i] = static_cast<int16_t>(std::lround(x * gain_ * FULL));
        }
    }

private:
    double release_;
    double gain_ = 1.0;
};

}  // namespace runtime
