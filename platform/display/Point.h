#pragma once

#include <cmath>

namespace display {

// A position or a vector in some coordinate space.
struct Point {
    float x = 0;
    float y = 0;

    Point() = default;
    Point(float x_, float y_) : x(x_), y(y_) {}

    float length() const { return std::sqrt(x * x + y * y); }
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

}  // namespace display
