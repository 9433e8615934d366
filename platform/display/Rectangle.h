#pragma once

#include <algorithm>

#include "display/Point.h"

namespace display {

// An axis-aligned rectangle; x and y are its top-left corner.
struct Rectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Rectangle() = default;
    Rectangle(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool contains(const Point& p) const { return contains(p.x, p.y); }

    // The smallest rectangle holding both; an empty operand is ignored.
    Rectangle unionWith(const Rectangle& o) const {
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        const float l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    // The common part; empty (zero size) when there is none.
    Rectangle intersection(const Rectangle& o) const {
        const float l = std::max(x, o.x), t = std::max(y, o.y);
        const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rectangle& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

}  // namespace display
