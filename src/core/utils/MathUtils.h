#pragma once

#include <cstdint>

namespace game {

// True when a − b lies strictly between −delta and delta.
bool areNumbersEqual(double a, double b, double delta = 0.00001);

// `value` itself when it is a positive integer power of two; otherwise the
// smallest power of two not below value − 1e-9 (1 for 0 and negative values).
// Values beyond 2^63 give 2^63.
uint64_t nextPowerOfTwo(double value);

}  // namespace game
