/*
 * Builds rotation and view matrices from quaternions and direction vectors, and reads normalised
 * axes back out of them.
 */
#include "graphics/parallax/Matrix3DUtils.h"

#include <cmath>

namespace game {

Matrix3D Matrix3DUtils::RAW_DATA_CONTAINER{};

namespace {

Vector3D normalized(const Vector3D& v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero or NaN length returns the vector as it is, which avoids a division by zero.
    if (!(n > 0)) return v;
    return {v.x / n, v.y / n, v.z / n};
}

Vector3D cross(const Vector3D& a, const Vector3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vector3D& a, const Vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Matrix3D Matrix3DUtils::quaternion2matrix(const Quaternion& q, Matrix3D* matrix) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // Each call overwrites this shared scratch matrix; callers get a copy, so a later call does
    // not change their result.
    Matrix3D& r = RAW_DATA_CONTAINER;
    r.fill(0);
    // A quarter turn about z (z = w = √½) gives r[0] = 0 and r[1] = 1: the x axis lands on y.
    r[0] = 1 - 2 * (y * y + z * z);
    r[1] = 2 * (x * y + z * w);
    r[2] = 2 * (x * z - y * w);
    r[4] = 2 * (x * y - z * w);
    r[5] = 1 - 2 * (x * x + z * z);
    r[6] = 2 * (y * z + x * w);
    r[8] = 2 * (x * z + y * w);
    r[9] = 2 * (y * z - x * w);
    r[10] = 1 - 2 * (x * x + y * y);
    r[15] = 1;
    if (matrix) *matrix = r;
    return r;
}

Vector3D Matrix3DUtils::column(const Matrix3D& m, int c, Vector3D* v) {
    // Column c starts at index 4c, so column 2 reads values 8 to 10.
    const std::size_t i = static_cast<std::size_t>(c * 4);
    const Vector3D out = normalized({m[i], m[i + 1], m[i + 2]});
    if (v) *v = out;
    return out;
}

void Matrix3DUtils::lookAt(Matrix3D& m, const Vector3D& position, const Vector3D& direction, const Vector3D& up) {
    const Vector3D r = normalized(cross(direction, up));
    const Vector3D u = normalized(cross(r, direction));
    const Vector3D f = normalized(direction);
    // The rows are right, up and minus forward, so the view looks down negative z; the last column
    // moves `position` to the origin.
    m = {r.x, u.x, -f.x, 0, r.y, u.y, -f.y, 0, r.z, u.z, -f.z, 0, -dot(r, position), -dot(u, position), dot(f, position), 1};
}

}  // namespace game
