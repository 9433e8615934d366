#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "vector/BitmapFilter.h"

namespace vector {

// Colours through a 4 × 5 matrix given row by row, on straight (not
// premultiplied) colours: R' = m0·R + m1·G + m2·B + m3·A + m4, and the same for
// G (m5…m9), B (m10…m14) and A (m15…m19). Channels are 0…255, so the offsets
// m4, m9, m14 and m19 are on that scale; results are clamped to 0…255.
// The matrix is read from its first 20 numbers: longer lists (a 5 × 5 matrix)
// keep only those, and a shorter list counts the missing numbers as 0.
class ColorMatrixFilter : public BitmapFilter {
public:
    using Matrix20 = std::array<float, 20>;

    // The identity.
    ColorMatrixFilter();
    explicit ColorMatrixFilter(const std::vector<float>& matrix);
    ColorMatrixFilter(std::initializer_list<float> matrix) : ColorMatrixFilter(std::vector<float>(matrix)) {}
    template <std::size_t N>
    explicit ColorMatrixFilter(const std::array<float, N>& matrix)
        : ColorMatrixFilter(std::vector<float>(matrix.begin(), matrix.end())) {}

    const Matrix20& matrix() const { return matrix_; }
    void setMatrix(const std::vector<float>& matrix);

    // What the matrix makes of one straight-alpha colour (0xAARRGGBB).
    uint32_t apply(uint32_t argb) const;

    std::shared_ptr<BitmapFilter> clone() const override;
    void apply(display::Painter& painter, const display::TemporaryTarget& input,
               const display::Rectangle& bounds) const override;

private:
    Matrix20 matrix_{};
};

}  // namespace vector
