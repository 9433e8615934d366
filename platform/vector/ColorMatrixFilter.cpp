/*
 * Applies a 4 × 5 colour matrix in two ways that share matrix_: one apply works out a single
 * colour on the processor, the other hands the numbers to the painter's ColorMatrix program for a
 * whole picture.
 */
#include "vector/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

#include "display/Painter.h"

namespace vector {

ColorMatrixFilter::ColorMatrixFilter() { matrix_ = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; }

ColorMatrixFilter::ColorMatrixFilter(const std::vector<float>& matrix) { setMatrix(matrix); }

void ColorMatrixFilter::setMatrix(const std::vector<float>& matrix) {
    // Cleared first, so a list shorter than the former one leaves none of its numbers behind.
    matrix_.fill(0);
    std::copy_n(matrix.begin(), std::min<std::size_t>(matrix.size(), 20), matrix_.begin());
}

uint32_t ColorMatrixFilter::apply(uint32_t argb) const {
    const float in[4] = {float((argb >> 16) & 255), float((argb >> 8) & 255), float(argb & 255),
                         float((argb >> 24) & 255)};
    uint32_t out[4];
    for (int row = 0; row < 4; ++row) {
        float v = matrix_[row * 5 + 4];
        for (int k = 0; k < 4; ++k) v += matrix_[row * 5 + k] * in[k];
        // Clamping keeps a channel within its 8 bits, so the shifts below cannot spill into a
        // neighbour: 300 gives 255 and −20 gives 0.
        out[row] = static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    }
    return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

std::shared_ptr<BitmapFilter> ColorMatrixFilter::clone() const { return std::make_shared<ColorMatrixFilter>(*this); }

void ColorMatrixFilter::apply(display::Painter& painter, const display::TemporaryTarget& input,
                              const display::Rectangle& bounds) const {
    // The program takes the picture's premultiplied colours back to straight ones,
    // applies the multipliers and the offsets (in 0…1 units) and premultiplies again.
    float params[20];
    // Each fifth number is an offset and changes scale: 51 is passed as 0.2.
    for (int i = 0; i < 20; ++i) params[i] = (i % 5 == 4) ? matrix_[i] / 255.f : matrix_[i];
    painter.drawTexturedRect(input.texture, bounds, display::Program::ColorMatrix, params, painter.blendMode(),
                             painter.alpha());
}

}  // namespace vector
