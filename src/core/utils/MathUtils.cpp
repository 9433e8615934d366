/*
 * Compares doubles within a tolerance and rounds sizes up to powers of two.
 */
#include "core/utils/MathUtils.h"

#include <cmath>

namespace game {

// Not-a-number is never equal to anything here, and neither are two equal infinities, whose
// difference is not-a-number.
bool areNumbersEqual(double a, double b, double delta) {
    const double difference = a - b;
    return difference > -delta && difference < delta;
}

uint64_t nextPowerOfTwo(double value) {
    if (std::isnan(value)) return 1;
    // The margin absorbs rounding noise: 8.0000000001 gives 8, not 16.
    const double target = value - 0.000000001;
    uint64_t power = 1;
    while (double(power) < target && power < (uint64_t(1) << 63)) power <<= 1;
    return power;
}

}  // namespace game
