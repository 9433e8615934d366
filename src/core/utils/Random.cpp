/*
 * Routes each draw through `source()`, so installing another source redirects them all at once.
 */
#include "core/utils/Random.h"

#include <cmath>

namespace game {

namespace {

runtime::IRandomSource* installed = nullptr;

runtime::IRandomSource& defaultSource() {
    // Created on first use and then kept, so restoring the default continues its sequence.
    static runtime::SeededRandom source = runtime::makeEntropySeededRandom();
    return source;
}

}  // namespace

void Random::setSource(runtime::IRandomSource* source) { installed = source; }

runtime::IRandomSource& Random::source() { return installed ? *installed : defaultSource(); }

uint32_t Random::nextInt(uint32_t supremum) {
    // Supremum 0 leaves an empty range, so it is answered here and never reaches `below`.
    if (supremum == 0) return nextBoolean() ? 0 : 1;
    return source().below(supremum);
}

bool Random::nextBoolean() { return source().nextDouble() < 0.5; }

double Random::nextDouble(double supremum) {
    const double u = source().nextDouble();
    if (supremum == 0 || std::isnan(supremum)) return u;
    // A negative supremum is allowed and gives values from just above it up to 0.
    return supremum * u;
}

}  // namespace game
