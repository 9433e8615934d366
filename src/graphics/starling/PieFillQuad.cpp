/*
 * Builds a triangle fan from the rectangle's centre to its sides for the angle swept so far. Every
 * change of angle rebuilds the whole geometry; boundary points are found on a unit square first
 * and then scaled to the rectangle.
 */
#include "graphics/starling/PieFillQuad.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr double TWO_PI = 6.283185307179586;
}

PieFillQuad::PieFillQuad(float width, float height, uint32_t color, double startAngle)
    : rect_(0, 0, width, height), center_{width / 2, height / 2}, startAngle_(startAngle) {
    tint_ = color;
    rebuild();
}

double PieFillQuad::percentage() const { return angle_ / TWO_PI; }

void PieFillQuad::setPercentage(double value) {
    // Written as a negation so that NaN also becomes 0.
    if (!(value > 0)) value = 0;
    if (value > 1) value = 1;
    setAngle(value * TWO_PI);
}

void PieFillQuad::setAngle(double value) {
    angle_ = value;
    rebuild();
}

display::Point PieFillQuad::normalizedPoint(double a) {
    a = std::fmod(a, TWO_PI);
    // fmod keeps the sign of its input, so −π/2 is turned into 3π/2 here.
    if (a < 0) a += TWO_PI;
    // A tiny negative angle can round to exactly 2π above, giving 8; the remainder brings it back
    // to octant 0.
    const int octant = static_cast<int>(std::floor(a / PI4)) % 8;
    const double r = std::fmod(a, PI4);
    // In odd octants the free coordinate shrinks as the angle grows. At π/3 the octant is 1 and r
    // is π/12, so t is tan(π/6), about 0.577, and the point is (0.577, 1).
    const float t = static_cast<float>(octant % 2 == 0 ? std::tan(r) : std::tan(PI4 - r));
    switch (octant) {
        case 0: return {1, t};
        case 1: return {t, 1};
        case 2: return {-t, 1};
        case 3: return {-1, t};
        case 4: return {-1, -t};
        case 5: return {-t, -1};
        case 6: return {t, -1};
        default: return {1, -t};
    }
}

display::Point PieFillQuad::pointOnBounds(double a) const {
    const display::Point p = normalizedPoint(a);
    return {(p.x + 1) * rect_.width / 2, (p.y + 1) * rect_.height / 2};
}

void PieFillQuad::rebuild() {
    std::vector<display::MeshVertex> vertices;
    std::vector<uint16_t> indices;
    const uint32_t color = tint_;
    auto vertexAt = [&](const display::Point& p) {
        display::MeshVertex v;
        v.x = p.x;
        v.y = p.y;
        // The mesh maps [0, 1]² onto the texture's own region, atlas or not.
        v.u = rect_.width > 0 ? p.x / rect_.width : 0;
        v.v = rect_.height > 0 ? p.y / rect_.height : 0;
        v.color = color;
        return v;
    };
    vertices.push_back(vertexAt(center_));
    vertices.back().u = 0.5f;
    vertices.back().v = 0.5f;
    // Limits the mesh only; the stored angle keeps the value it was given.
    const double limit = std::min(std::max(angle_, 0.0), TWO_PI);
    // A quarter sweep (limit π/2) takes two steps, giving five vertices and two triangles, (0, 1,
    // 2) and (0, 3, 4). An angle of 0 leaves the centre vertex and no triangle.
    for (double s = 0; s < limit; s += PI4) {
        const double e = std::min(s + PI4, limit);
        const auto n = static_cast<uint16_t>(vertices.size() - 1);
        vertices.push_back(vertexAt(pointOnBounds(e + startAngle_)));
        vertices.push_back(vertexAt(pointOnBounds(s + startAngle_)));
        indices.insert(indices.end(), {0, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2)});
    }
    setGeometry(std::move(vertices), std::move(indices));
}

// A null texture gives a rectangle of zero size.
PieFillImage::PieFillImage(std::shared_ptr<display::Texture> texture)
    : PieFillQuad(texture ? texture->width() : 0, texture ? texture->height() : 0) {
    setTexture(std::move(texture));
}

}  // namespace game
