/*
 * Hands orientation samples to listeners and makes the desktop's samples from the pointer.
 * setPointer only stores a tilt; update turns the latest one into a quaternion and sends it
 * through dispatchSample, but only after registerSensor.
 */
#include "native/DeviceMotion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace native {

namespace {
DeviceMotion* installed = nullptr;
}

void DeviceMotion::dispatchSample(double w, double x, double y, double z) {
    dispatchEventWith(UPDATE_QUATERNION, false, std::vector<double>{w, x, y, z});
}

DeviceMotion& DeviceMotion::instance() { return installed ? *installed : platformMotion(); }

#ifndef __EMSCRIPTEN__
DeviceMotion& DeviceMotion::platformMotion() {
    static DesktopDeviceMotion desktop;
    return desktop;
}
#endif

std::array<double, 4> DeviceMotion::orientationQuaternion(double alpha, double beta, double gamma) {
    // A quaternion holds half the angle, hence 360 and not 180: alpha 90 gives the cosine and sine
    // of 45 degrees.
    const double toHalfRadians = M_PI / 360;
    const double cz = std::cos(alpha * toHalfRadians), sz = std::sin(alpha * toHalfRadians);
    const double cx = std::cos(beta * toHalfRadians), sx = std::sin(beta * toHalfRadians);
    const double cy = std::cos(gamma * toHalfRadians), sy = std::sin(gamma * toHalfRadians);
    // qz(alpha) × qx(beta) × qy(gamma)
    return {cz * cx * cy - sz * sx * sy, cz * sx * cy - sz * cx * sy, cz * cx * sy + sz * sx * cy,
            sz * cx * cy + cz * sx * sy};
}

void DeviceMotion::setInstance(DeviceMotion* motion) { installed = motion; }

void DesktopDeviceMotion::registerSensor(const DeviceMotionOptions& options) {
    options_ = options;
    registered_ = true;
}

void DesktopDeviceMotion::setPointer(double x, double y, double width, double height) {
    // A window without area would mean dividing by zero, so the last tilt stays.
    if (width <= 0 || height <= 0) return;
    // Maps 0 to width onto -1 to 1: x 150 of 200 gives 0.5. A pointer outside counts as at the
    // edge.
    tiltX_ = std::clamp(x / width * 2 - 1, -1.0, 1.0);
    tiltY_ = std::clamp(y / height * 2 - 1, -1.0, 1.0);
}

void DesktopDeviceMotion::update() {
    if (!registered_) return;
    // Turn about x by the horizontal tilt, then about y by the vertical one.
    const double a = tiltX_ * maxTilt_ / 2, b = tiltY_ * maxTilt_ / 2;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // q = qy(b) × qx(a)
    dispatchSample(cb * ca, cb * sa, sb * ca, -sb * sa);
}

}  // namespace native
