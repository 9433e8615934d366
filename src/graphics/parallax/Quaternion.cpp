/*
 * Quaternion arithmetic for comparing two orientations and reading the difference as angles.
 */
#include "graphics/parallax/Quaternion.h"

#include <cmath>

namespace game {

void Quaternion::normalize() {
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    // A zero or NaN length has no direction, so the identity stands in for it.
    if (!(n > 0)) {
        setTo(0, 0, 0, 1);
        return;
    }
    setTo(x / n, y / n, z / n, w / n);
}

void Quaternion::inverseOf(const Quaternion& q) {
    const double n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(n > 0)) {
        setTo(0, 0, 0, 1);
        return;
    }
    // Dividing by the squared length also inverts non-unit input: w = 2 becomes 2 / 4 = 0.5.
    setTo(-q.x / n, -q.y / n, -q.z / n, q.w / n);
}

void Quaternion::multiply(const Quaternion& a, const Quaternion& b) {
    // The four parts are computed before setTo() writes, which is what lets a or b be this object.
    const double nw = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    const double nx = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    const double ny = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
    const double nz = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
    setTo(nx, ny, nz, nw);
}

void Quaternion::toEulerAngles(Vector3D& out) const {
    out.x = std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y));
    double s = 2 * (w * y - z * x);
    // Rounding can carry s just past ±1, where asin would return NaN.
    if (s > 1) s = 1;
    if (s < -1) s = -1;
    out.y = std::asin(s);
    out.z = std::atan2(2 * (w * z + x * y), 1 - 2 * (y * y + z * z));
}

}  // namespace game
