#pragma once

#include <array>
#include <string>

#include "runtime/EventDispatcher.h"

namespace native {

// How a motion sensor is asked to report.
struct DeviceMotionOptions {
    int sensorRate = 1;
    std::string referenceFrame = "y_arbitrary_z_vertical";
    std::string outputFormat = "quaternion";
    bool autoOrientation = false;
    std::string algorithm = "native";
};

// The device's orientation sensor. While registered it dispatches
// UPDATE_QUATERNION events whose data is a std::vector<double> of the
// orientation quaternion's w, x, y and z, in this order.
class DeviceMotion : public runtime::EventDispatcher {
public:
    static constexpr const char* UPDATE_QUATERNION = "devicemotion:update:quaternion";

    virtual bool isSupported() const = 0;
    virtual void registerSensor(const DeviceMotionOptions& options) = 0;
    virtual void unregisterSensor() = 0;
    // Lets the sensor go until it is registered again.
    virtual void release() = 0;
    virtual bool isRegistered() const = 0;

    // Dispatches one sample.
    void dispatchSample(double w, double x, double y, double z);

    // The program's sensor: the platform's (the browser's orientation events in
    // the web build, the desktop stand-in elsewhere) unless another was installed.
    static DeviceMotion& instance();
    // The platform's own sensor.
    static DeviceMotion& platformMotion();
    // The orientation quaternion (w, x, y, z) of a device turned by the browser's
    // orientation angles in degrees: alpha about z, then beta about x, then gamma about y.
    static std::array<double, 4> orientationQuaternion(double alpha, double beta, double gamma);
    // Installs `motion` (nullptr restores the stand-in); the caller keeps it alive.
    static void setInstance(DeviceMotion* motion);
};

// The desktop has no motion sensor: the pointer's place over the window tilts
// the device instead. The middle of the window is level; the edges tilt by
// `maxTilt` radians, left and right about the screen's x axis, up and down
// about its y axis. The host tells it where the pointer is and asks for a
// sample on every frame while it is registered.
class DesktopDeviceMotion final : public DeviceMotion {
public:
    explicit DesktopDeviceMotion(double maxTilt = 0.35) : maxTilt_(maxTilt) {}
    bool isSupported() const override { return true; }
    void registerSensor(const DeviceMotionOptions& options) override;
    void unregisterSensor() override { registered_ = false; }
    void release() override { registered_ = false; }
    bool isRegistered() const override { return registered_; }

    // The pointer over a window of `width` by `height`.
    void setPointer(double x, double y, double width, double height);
    // Dispatches the orientation of the current tilt, when registered.
    void update();
    const DeviceMotionOptions& options() const { return options_; }

private:
    double maxTilt_;
    double tiltX_ = 0, tiltY_ = 0;  // −1 … 1
    bool registered_ = false;
    DeviceMotionOptions options_;
};

}  // namespace native
