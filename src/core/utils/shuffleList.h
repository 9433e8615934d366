#pragma once

#include <vector>

#include "core/utils/Random.h"

namespace game {

// Puts the list into a uniformly random order in place (Fisher–Yates on the
// game's random source).
template <typename T>
void shuffleList(std::vector<T>& list) {
    runtime::shuffle(list, Random::source());
}

}  // namespace game
