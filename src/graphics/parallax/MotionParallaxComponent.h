#pragma once

#include <functional>
#include <memory>
#include <string>

#include "graphics/parallax/IFilter.h"
#include "graphics/parallax/IParallaxComponent.h"
#include "graphics/parallax/Quaternion.h"
#include "graphics/parallax/Velocity.h"
#include "native/DeviceMotion.h"
#include "runtime/EventDispatcher.h"

namespace game {

// The device's turns as a parallax position: each orientation sample gives the
// rotation since the previous one; its angles about the two screen axes pass
// a low-pass filter and a three-sample average, change sign when the screen's
// orientation differs from the one at construction, and push a spring.
class MotionParallaxComponent : public IParallaxComponent {
public:
    // `orientation` answers the screen's orientation now (none: it never changes).
    explicit MotionParallaxComponent(native::DeviceMotion& motion = native::DeviceMotion::instance(),
                                     std::function<std::string()> orientation = {});
    ~MotionParallaxComponent() override;

    void setZeroPoint() override { zeroPoint_ = true; }
    void setUpdateHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    void start() override;
    void stop() override;
    void update(double time) override { processor_->advanceTime(time); }
    double getX() const override { return processor_->getX(); }
    double getY() const override { return processor_->getY(); }
    void destroy() override;

    bool started() const { return started_; }
    // One sample: the quaternion's w, x, y, z.
    void onSample(double w, double x, double y, double z);

private:
    native::DeviceMotion& motion_;
    std::function<std::string()> orientation_;
    std::string startOrientation_;
    std::function<void()> handler_;
    Quaternion reference_, current_, inverse_, relative_;
    bool hasReference_ = false;
    Vector3D euler_;
    FilterChain filterX_, filterY_;
    std::unique_ptr<ISignalProcessor> processor_;
    runtime::ListenerId listener_ = 0;
    bool started_ = false;
    bool zeroPoint_ = false;
    bool destroyed_ = false;
};

}  // namespace game
