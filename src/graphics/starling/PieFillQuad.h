#pragma once

#include <cstdint>
#include <memory>

#include "display/Mesh.h"
#include "display/Point.h"
#include "display/Rectangle.h"

namespace game {

// A mesh that fills its rectangle like a clock hand sweeping round the centre,
// from nothing to the whole rectangle. Angles grow clockwise on the screen
// (0 points right, π/2 down); the sweep starts at `startAngle`. The fill
// follows the rectangle's sides, not a circle: it is cut in segments of π/4,
// each a triangle from the centre to the boundary.
class PieFillQuad : public display::Mesh {
public:
    static constexpr double PI4 = 0.7853981633974483;

    PieFillQuad(float width, float height, uint32_t color = 0xFFFFFF, double startAngle = 1.5707963267948966);

    // 0 … 1 (values outside are clamped); the angle is percentage × 2π.
    double percentage() const;
    void setPercentage(double value);
    // Radians; the mesh is built for 0 … 2π.
    double angle() const { return angle_; }
    void setAngle(double value);
    double startAngle() const { return startAngle_; }

    const display::Rectangle& rect() const { return rect_; }
    const display::Point& center() const { return center_; }

    // Where the ray from the centre at `angle` leaves the square (−1, −1)…(1, 1).
    static display::Point normalizedPoint(double angle);
    // The same point on this rectangle.
    display::Point pointOnBounds(double angle) const;

private:
    void rebuild();
    display::Rectangle rect_;
    display::Point center_;
    double startAngle_;
    double angle_ = 0;
};

// A pie fill of a picture: the part of the picture swept so far.
class PieFillImage : public PieFillQuad {
public:
    explicit PieFillImage(std::shared_ptr<display::Texture> texture);
};

}  // namespace game
