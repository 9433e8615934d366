#pragma once

#include <array>
#include <cstddef>

namespace game {

// The sepia tint of locked things (an island of the map, a locked level of the
// expert levels), as a 5 × 5 colour matrix, row by row: red becomes 0.4, green
// 0.35 and blue 0.3 times the sum of red, green and blue; alpha is unchanged.
// A colour-matrix filter reads its first 20 numbers.
inline constexpr std::array<float, 25> SEPIA_FILTER_MATRIX = {
    0.4f, 0.4f, 0.4f, 0, 0, 0.35f, 0.35f, 0.35f, 0, 0, 0.3f, 0.3f, 0.3f, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};

// Its first 20 numbers: the 4 × 5 matrix that the GPU list's colour-matrix filter takes.
constexpr std::array<float, 20> sepiaFilterMatrix4x5() {
    std::array<float, 20> m{};
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = SEPIA_FILTER_MATRIX[i];
    return m;
}

}  // namespace game
