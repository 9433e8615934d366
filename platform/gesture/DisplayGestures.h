#pragma once

#include <map>
#include <memory>

#include "display/Stage.h"
#include "gesture/GestureManager.h"
#include "runtime/EventDispatcher.h"

namespace gesture {

// The GPU display list as a tree the recognizer can hit-test. An empty point
// of the stage hits the stage itself, so gestures on the stage see every touch
// that no object above takes.
class DisplayTreeHitTester : public IHitTester {
public:
    explicit DisplayTreeHitTester(display::Stage& stage) : stage_(stage) {}
    Target hitTest(double stageX, double stageY) override;
    Target parentOf(Target object) override;

private:
    display::Stage& stage_;
};

// Feeds the recognizer with the stage's touches: it watches every touch event
// that reaches the stage (capture phase, before any object) and hands each
// finger's change on once. Registers the stage's hit tester with `priority`.
class DisplayTouchInput {
public:
    DisplayTouchInput(display::Stage& stage, GestureManager& manager, int priority = -1);
    ~DisplayTouchInput();
    DisplayTouchInput(const DisplayTouchInput&) = delete;
    DisplayTouchInput& operator=(const DisplayTouchInput&) = delete;

private:
    void onTouch(runtime::Event& e);
    display::Stage& stage_;
    GestureManager& manager_;
    DisplayTreeHitTester tester_;
    display::CaptureListenerId listener_;
    struct Seen {
        int phase;
        float x, y;
        double time;
    };
    std::map<int, Seen> last_;
};

}  // namespace gesture
