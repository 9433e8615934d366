/*
 * Checks the conversion of a quaternion to a matrix and a view matrix against values worked out by
 * hand, with translation held in elements 12 to 14.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "graphics/parallax/Matrix3DUtils.h"

TEST(Matrix3D, QuaternionRotationAndAxes) {
    // A quarter turn about z.
    const double s = std::sqrt(0.5);
    // The order is x, y, z, w; a 90 degree turn has sin 45 and cos 45 as its two parts.
    game::Quaternion q(0, 0, s, s);
    game::Matrix3D m{};
    const game::Matrix3D r = game::Matrix3DUtils::quaternion2matrix(q, &m);
    EXPECT_TRUE(game::Matrix3DUtils::compare(r, m));
    EXPECT_NEAR(m[0], 0, 1e-12);
    EXPECT_NEAR(m[1], 1, 1e-12);
    EXPECT_NEAR(m[4], -1, 1e-12);
    EXPECT_NEAR(m[10], 1, 1e-12);
    EXPECT_DOUBLE_EQ(m[15], 1);
    const game::Vector3D right = game::Matrix3DUtils::getRight(m);
    EXPECT_NEAR(right.y, 1, 1e-12);

    game::Matrix3D view{};
    game::Matrix3DUtils::lookAt(view, {0, 0, 5}, {0, 0, -1}, {0, 1, 0});
    EXPECT_NEAR(view[0], 1, 1e-12);   // right is +x
    EXPECT_NEAR(view[5], 1, 1e-12);   // up is +y
    EXPECT_NEAR(view[10], 1, 1e-12);  // minus the forward z
    // The eye is at z = 5, so the world origin lies at -5 in view space.
    EXPECT_NEAR(view[14], -5, 1e-12);
}
