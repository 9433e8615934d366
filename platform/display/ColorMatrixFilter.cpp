/*
 * Builds a colour transform by multiplying adjustments into one 4×5 matrix, then uses it on a
 * single colour or on a whole picture. The adjustments go through concat, so their order matters:
 * each works on the output of those before it. Offsets stay on the 0…255 scale in the matrix and
 * are divided by 255 only when used.
 */
#include "display/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {
constexpr float kLumR = 0.299f, kLumG = 0.587f, kLumB = 0.114f;
constexpr float kPi = 3.14159265358979323846f;
constexpr ColorMatrixFilter::Matrix20 kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
}  // namespace

ColorMatrixFilter::ColorMatrixFilter() : matrix_(kIdentity) {}

void ColorMatrixFilter::reset() { matrix_ = kIdentity; }

void ColorMatrixFilter::concat(const Matrix20& o) {
    // result = o × this, with the offset column carried as a fifth, homogeneous column.
    Matrix20 r{};
    // The product is built in r because matrix_ is read until the last cell is done. The missing
    // fifth row counts as 0 0 0 0 1, so o's own offset is added in column 4 only.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += o[row * 5 + k] * matrix_[k * 5 + col];
            if (col == 4) sum += o[row * 5 + 4];
            r[row * 5 + col] = sum;
        }
    }
    matrix_ = r;
}

void ColorMatrixFilter::invert() {
    concat({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustBrightness(float v) {
    const float o = std::clamp(v, -1.0f, 1.0f) * 255;
    concat({1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustContrast(float v) {
    // The offset keeps 128 fixed: v = 0.5 gives s = 1.5 and o = -64, and 128 · 1.5 - 64 = 128. At
    // -1 every colour becomes that grey.
    const float s = std::clamp(v, -1.0f, 1.0f) + 1, o = 128 * (1 - s);
    concat({s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustSaturation(float v) {
    // Each row sums to 1, so greys do not change. At -1 all three rows are the luminance weights,
    // which gives greyscale.
    const float s = std::clamp(v, -1.0f, 1.0f) + 1, i = 1 - s;
    const float r = i * kLumR, g = i * kLumG, b = i * kLumB;
    concat({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustHue(float v) {
    const float a = std::clamp(v, -1.0f, 1.0f) * kPi;
    const float c = std::cos(a), s = std::sin(a);
    // At angle 0 the terms cancel to the identity. The sine and cosine parts of each row sum to 0,
    // so greys keep their value at any angle.
    const float lr = 0.213f, lg = 0.715f, lb = 0.072f;
    concat({lr + c * (1 - lr) + s * (-lr), lg + c * (-lg) + s * (-lg), lb + c * (-lb) + s * (1 - lb), 0, 0,
            lr + c * (-lr) + s * 0.143f, lg + c * (1 - lg) + s * 0.140f, lb + c * (-lb) + s * (-0.283f), 0, 0,
            lr + c * (-lr) + s * (-(1 - lr)), lg + c * (-lg) + s * lg, lb + c * (1 - lb) + s * lb, 0, 0,
            0, 0, 0, 1, 0});
}

void ColorMatrixFilter::tint(uint32_t rgb, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    const float r = ((rgb >> 16) & 255) / 255.f, g = ((rgb >> 8) & 255) / 255.f, b = (rgb & 255) / 255.f;
    // Mixes the original, weighted q, with its luminance times the tint colour. Full red at amount
    // 1 leaves the luminance in red and 0 in green and blue.
    const float q = 1 - amount, rA = amount * r, gA = amount * g, bA = amount * b;
    concat({q + rA * kLumR, rA * kLumG, rA * kLumB, 0, 0, gA * kLumR, q + gA * kLumG, gA * kLumB, 0, 0,
            bA * kLumR, bA * kLumG, q + bA * kLumB, 0, 0, 0, 0, 0, 1, 0});
}

uint32_t ColorMatrixFilter::apply(uint32_t argb) const {
    const float in[4] = {((argb >> 16) & 255) / 255.f, ((argb >> 8) & 255) / 255.f, (argb & 255) / 255.f,
                         ((argb >> 24) & 255) / 255.f};
    uint32_t out[4];
    for (int row = 0; row < 4; ++row) {
        float v = matrix_[row * 5 + 4] / 255.f;
        for (int k = 0; k < 4; ++k) v += matrix_[row * 5 + k] * in[k];
        // Clamping comes before the conversion, since a negative value would not fit an unsigned
        // integer.
        out[row] = static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
    return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

void ColorMatrixFilter::process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) {
    float params[20];
    for (int i = 0; i < 20; ++i) params[i] = (i % 5 == 4) ? matrix_[i] / 255.f : matrix_[i];
    painter.drawTexturedRect(input.texture, bounds, Program::ColorMatrix, params, painter.blendMode(),
                             painter.alpha());
}

}  // namespace display
