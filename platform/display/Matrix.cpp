#include "display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace display {

Matrix Matrix::rotation(float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::inverted() const {
    const float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    const Point p[4] = {transformPoint(r.x, r.y), transformPoint(r.right(), r.y),
                        transformPoint(r.x, r.bottom()), transformPoint(r.right(), r.bottom())};
    float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

}  // namespace display
