#pragma once

#include <array>

#include "graphics/parallax/Quaternion.h"

namespace game {

// A 4 by 4 matrix as 16 values, column by column.
using Matrix3D = std::array<double, 16>;

// Helpers for rotation matrices of orientations.
class Matrix3DUtils {
public:
    // The shared scratch list the conversions pass through.
    static Matrix3D RAW_DATA_CONTAINER;

    // The rotation matrix of a unit quaternion; written into `matrix` when given.
    static Matrix3D quaternion2matrix(const Quaternion& q, Matrix3D* matrix = nullptr);
    // Column 0, 1 or 2, normalised.
    static Vector3D getRight(const Matrix3D& m, Vector3D* v = nullptr) { return column(m, 0, v); }
    static Vector3D getUp(const Matrix3D& m, Vector3D* v = nullptr) { return column(m, 1, v); }
    static Vector3D getForward(const Matrix3D& m, Vector3D* v = nullptr) { return column(m, 2, v); }
    static bool compare(const Matrix3D& m1, const Matrix3D& m2) { return m1 == m2; }
    // A view matrix from a position, a direction of view and an up direction.
    static void lookAt(Matrix3D& matrix, const Vector3D& position, const Vector3D& direction, const Vector3D& up);

private:
    static Vector3D column(const Matrix3D& m, int c, Vector3D* v);
};

}  // namespace game
