#pragma once

namespace game {

// An orientation as a unit quaternion (x, y, z, w), w the real part. Products
// are Hamilton's: a × b turns by b first, then by a.
struct Vector3D {
    double x = 0, y = 0, z = 0;
};

class Quaternion {
public:
    Quaternion() = default;
    Quaternion(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}

    void setTo(double nx, double ny, double nz, double nw) {
        x = nx;
        y = ny;
        z = nz;
        w = nw;
    }
    void copyFrom(const Quaternion& q) { setTo(q.x, q.y, q.z, q.w); }
    void normalize();
    // This becomes the inverse of q.
    void inverseOf(const Quaternion& q);
    // This becomes a × b; a or b may be this quaternion.
    void multiply(const Quaternion& a, const Quaternion& b);
    // Radians: x the turn about the screen's x axis (roll), y about its y axis
    // (pitch), z about the vertical (yaw).
    void toEulerAngles(Vector3D& out) const;

    double x = 0, y = 0, z = 0, w = 1;
};

}  // namespace game
