#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "display/Touch.h"

namespace display {

class Stage;

// Turns pointer input into touch events on the stage. Input is queued as it
// arrives and handled in order on `advanceTime`, one update per queued change:
// the changed touch gets its new phase, every other touch that began or moved
// before becomes stationary, and each touched object hears one `TouchEvent`
// holding all current touches. Touches that ended leave once the queue is
// handled (the update that told of them being the last to hold them).
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : stage_(stage) {}

    // A position in stage points. Hover: a pointer without a pressed button.
    void enqueue(int touchId, TouchPhase phase, float stageX, float stageY);
    void advanceTime(double seconds);
    // Ends every touch (the window lost focus), informing their targets.
    void cancelTouches();
    const std::vector<std::shared_ptr<Touch>>& touches() const { return touches_; }

    void setModifiers(bool shift, bool ctrl) {
        shift_ = shift;
        ctrl_ = ctrl;
    }
    // Called once for every update, before its events are dispatched (another tree's input).
    std::function<void(const class TouchEvent&)> onUpdate;

    // Taps closer together than this (seconds, points) count up `tapCount`.
    double multitapTime = 0.3;
    float multitapDistance = 25;

private:
    struct Queued {
        int id;
        TouchPhase phase;
        float x, y;
    };
    void process(const Queued& q);
    std::shared_ptr<DisplayObject> hitAt(float x, float y);

    Stage& stage_;
    std::deque<Queued> queue_;
    std::vector<std::shared_ptr<Touch>> touches_;
    struct Tap {
        float x, y;
        double time;
        int count;
    };
    std::vector<Tap> lastTaps_;
    double elapsed_ = 0;
    bool shift_ = false, ctrl_ = false;
};

}  // namespace display
