#pragma once

#include "display/Point.h"
#include "display/Rectangle.h"

namespace display {

// A 2D affine transformation:
//   | a  c  tx |
//   | b  d  ty |
//   | 0  0  1  |
// A point (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    static Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(float radians);

    void identity() { *this = Matrix(); }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    // This transformation followed by `m` (m · this).
    Matrix concat(const Matrix& m) const {
        return {m.a * a + m.c * b,         m.b * a + m.d * b,         m.a * c + m.c * d,
                m.b * c + m.d * d,         m.a * tx + m.c * ty + m.tx, m.b * tx + m.d * ty + m.ty};
    }
    // `m` followed by this transformation (this · m).
    Matrix prepend(const Matrix& m) const { return m.concat(*this); }
    // The inverse; a singular matrix inverts to one that maps everything to its translation's inverse.
    Matrix inverted() const;

    void translate(float x, float y) { tx += x; ty += y; }
    void scale(float sx, float sy) { *this = concat(scaling(sx, sy)); }
    void rotate(float radians) { *this = concat(rotation(radians)); }

    Point transformPoint(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point transformPoint(const Point& p) const { return transformPoint(p.x, p.y); }
    // The bounds of the transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const;

    bool operator==(const Matrix& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

}  // namespace display
