#pragma once

#include <array>
#include <cstdint>

#include "display/FragmentFilter.h"

namespace display {

// Colours through a 4×5 matrix, row by row: r' = m0·r + m1·g + m2·b + m3·a + m4,
// and so on for g, b and a; multipliers on 0…1 channels, offsets on a 0…255 scale.
// Each adjustment is applied after what the matrix already does.
class ColorMatrixFilter : public FragmentFilter {
public:
    using Matrix20 = std::array<float, 20>;

    ColorMatrixFilter();
    explicit ColorMatrixFilter(const Matrix20& matrix) : matrix_(matrix) {}

    const Matrix20& matrix() const { return matrix_; }
    void setMatrix(const Matrix20& m) { matrix_ = m; }
    void reset();
    // Applies `other` after this matrix.
    void concat(const Matrix20& other);
    void invert();
    // −1 … 1 each (hue: −1 … 1 is −180° … 180°).
    void adjustBrightness(float value);
    void adjustContrast(float value);
    void adjustSaturation(float value);
    void adjustHue(float value);
    // Moves the colours towards `rgb` by `amount` (0 … 1), keeping their lightness.
    void tint(uint32_t rgb, float amount = 1);

    // What the matrix makes of one straight-alpha colour (0xAARRGGBB).
    uint32_t apply(uint32_t argb) const;

    void process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) override;
    bool keepsOutput() const override { return true; }

private:
    Matrix20 matrix_;
};

}  // namespace display
