// The browser build's sensor: the page's "deviceorientation" events, turned
// into orientation quaternions. Browsers without the events (or that withhold
// them) simply send nothing, and the parallax stands still.
#include <emscripten/html5.h>

#include "native/DeviceMotion.h"

namespace native {

namespace {

class BrowserDeviceMotion final : public DeviceMotion {
public:
    bool isSupported() const override { return true; }
    void registerSensor(const DeviceMotionOptions&) override {
        if (registered_) return;
        registered_ = emscripten_set_deviceorientation_callback(this, EM_FALSE, &BrowserDeviceMotion::onOrientation) ==
                      EMSCRIPTEN_RESULT_SUCCESS;
    }
    void unregisterSensor() override {
        if (!registered_) return;
        emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr);
        registered_ = false;
    }
    void release() override { unregisterSensor(); }
    bool isRegistered() const override { return registered_; }

private:
    static EM_BOOL onOrientation(int, const EmscriptenDeviceOrientationEvent* event, void* self) {
        if (!event || !self) return EM_FALSE;
        const auto q = orientationQuaternion(event->alpha, event->beta, event->gamma);
        static_cast<BrowserDeviceMotion*>(self)->dispatchSample(q[0], q[1], q[2], q[3]);
        return EM_FALSE;
    }
    bool registered_ = false;
};

}  // namespace

DeviceMotion& DeviceMotion::platformMotion() {
    static BrowserDeviceMotion browser;
    return browser;
}

}  // namespace native
