/*
 * Converts numbers to 32 bits and masks them for storage; the mask must stay fixed for the whole
 * run, because every stored word is read back with it.
 */
#include "core/utils/CryptInt.h"

#include <cmath>

#include "core/utils/Random.h"

namespace game {

// The largest draw, 1,999,999,999, gives 3,999,999,999 and still fits. An odd mask is never 0, so
// the stored word always differs from the number. The first call takes one draw from the current
// random source.
uint32_t CryptInt::mask() {
    // Odd, possibly negative when read as signed, different from run to run.
    static const uint32_t value = (Random::nextInt(2000000000u) << 1) + 1u;
    return value;
}

int32_t CryptInt::toInt32(double number) noexcept {
    if (!std::isfinite(number)) return 0;
    // `fmod` keeps the sign, so -1 stays -1 here and the next line lifts it to 4294967295, which
    // reads as -1 again when signed.
    double wrapped = std::fmod(std::trunc(number), 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return int32_t(uint32_t(wrapped));
}

CryptInt::CryptInt(int64_t value) : word_(0) { setValue(value); }

void CryptInt::setValue(double value) noexcept { word_ = uint32_t(toInt32(value)) ^ mask(); }

void CryptInt::setValue(int64_t value) noexcept { word_ = uint32_t(uint64_t(value)) ^ mask(); }

}  // namespace game
