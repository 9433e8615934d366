/*
 * Turns device orientation samples into pushes on a spring. Samples and ticks are separate paths:
 * the sensor listener feeds onSample(), which changes the position, while update() only makes the
 * processor tell the handler that it may read that position. The reference quaternion links one
 * sample to the next, so samples must arrive in order.
 */
#include "graphics/parallax/MotionParallaxComponent.h"

#include <any>
#include <vector>

namespace game {

MotionParallaxComponent::MotionParallaxComponent(native::DeviceMotion& motion, std::function<std::string()> orientation)
    : motion_(motion), orientation_(std::move(orientation)), processor_(std::make_unique<Velocity>()) {
    // The axes have separate chains because the filters hold state. A lone input of 6 leaves the
    // low-pass as 3, 1.5, 0.75 and the average as 1, 1.5, 1.75.
    for (FilterChain* chain : {&filterX_, &filterY_})
        chain->addFilter(std::make_unique<LowPassFilter>(0.5, 0)).addFilter(std::make_unique<Average3Filter>(0));
    processor_->setOnUpdate([this] {
        if (handler_) handler_();
    });
    if (orientation_) startOrientation_ = orientation_();
}

MotionParallaxComponent::~MotionParallaxComponent() { destroy(); }

void MotionParallaxComponent::start() {
    if (started_ || destroyed_) return;
    started_ = true;
    // Without a sensor the component still counts as started, but no listener is registered.
    if (!motion_.isSupported()) return;
    native::DeviceMotionOptions options;
    options.sensorRate = 1;
    options.referenceFrame = "y_arbitrary_z_vertical";
    options.outputFormat = "quaternion";
    options.autoOrientation = false;
    options.algorithm = "native";
    motion_.registerSensor(options);
    listener_ = motion_.addEventListener(native::DeviceMotion::UPDATE_QUATERNION, [this](runtime::Event& e) {
        // The pointer form of any_cast gives null for another payload type, so such events are
        // skipped rather than throwing.
        const auto* v = std::any_cast<std::vector<double>>(&e.data());
        if (v && v->size() >= 4) onSample((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
    });
}

void MotionParallaxComponent::stop() {
    if (!started_) return;
    started_ = false;
    if (!motion_.isSupported()) return;
    motion_.removeEventListener(listener_);
    listener_ = 0;
    motion_.unregisterSensor();
    motion_.release();
}

void MotionParallaxComponent::onSample(double w, double x, double y, double z) {
    // The first sample has nothing to be compared with and yields no shift. It returns before
    // zeroPoint_ is looked at, so a pending zero point is taken from the second sample.
    if (!hasReference_) {
        reference_.setTo(x, y, z, w);
        reference_.normalize();
        hasReference_ = true;
        return;
    }
    if (zeroPoint_) {
        zeroPoint_ = false;
        reference_.setTo(x, y, z, w);
        reference_.normalize();
        // The spring's velocity is cleared here, while the filters keep their history.
        processor_->reset();
        return;
    }
    if (!started_) return;
    current_.setTo(x, y, z, w);
    current_.normalize();
    inverse_.inverseOf(reference_);
    // Inverse first, then current: this order gives the turn since the reference, expressed in the
    // reference's own axes.
    relative_.multiply(inverse_, current_);
    relative_.toEulerAngles(euler_);
    double shiftX = filterX_.step(euler_.x);
    double shiftY = filterY_.step(euler_.y);
    if (orientation_ && orientation_() != startOrientation_) {
        shiftX = -shiftX;
        shiftY = -shiftY;
    }
    processor_->updateValue(shiftX, shiftY);
    // Moving the reference on makes the next shift an increment; a device held still then gives
    // angles of zero.
    reference_.copyFrom(current_);
}

void MotionParallaxComponent::destroy() {
    if (destroyed_) return;
    stop();
    // From here on start() is refused, and a second destroy() returns at once.
    destroyed_ = true;
    processor_->destroy();
    filterX_.destroy();
    filterY_.destroy();
    handler_ = nullptr;
}

}  // namespace game
