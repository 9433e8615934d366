/*
 * Feeds a stage's touch events to a gesture manager and answers the manager's hit tests from the
 * same display tree. A capture listener on the stage passes each event to `onTouch`, which drops
 * repeats by comparing with the last state kept per touch id. The listener and the manager hold
 * pointers into the input object, so it must stay at one address while registered.
 */
#include "gesture/DisplayGestures.h"

#include <cmath>

#include "display/TouchEvent.h"

namespace gesture {

Target DisplayTreeHitTester::hitTest(double x, double y) {
    return stage_.hitTest(display::Point{static_cast<float>(x), static_cast<float>(y)});
}

Target DisplayTreeHitTester::parentOf(Target object) {
    // The cast is unchecked: a non-null target must really point to a `DisplayObject`.
    return object ? static_cast<const display::DisplayObject*>(object)->parent() : nullptr;
}

DisplayTouchInput::DisplayTouchInput(display::Stage& stage, GestureManager& manager, int priority)
    : stage_(stage), manager_(manager), tester_(stage) {
    manager_.addHitTester(&tester_, priority);
    listener_ = stage_.addCaptureListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) { onTouch(e); });
}

DisplayTouchInput::~DisplayTouchInput() {
    // Stage and manager must both still be alive here.
    stage_.removeCaptureListener(listener_);
    manager_.removeHitTester(&tester_);
}

void DisplayTouchInput::onTouch(runtime::Event& e) {
    auto& te = static_cast<display::TouchEvent&>(e);
    for (const auto& t : te.touches()) {
        const auto phase = t->phase();
        if (phase != display::TouchPhase::Began && phase != display::TouchPhase::Moved &&
            phase != display::TouchPhase::Ended)
            continue;
        // One touch event goes to every touched object; hand each change on once.
        Seen now{static_cast<int>(phase), t->globalX(), t->globalY(), t->timestamp()};
        auto it = last_.find(t->id());
        // Time counts too: a finger resting at (10, 20) passes again once its timestamp changes.
        if (it != last_.end() && it->second.phase == now.phase && it->second.x == now.x && it->second.y == now.y &&
            it->second.time == now.time)
            continue;
        last_[t->id()] = now;
        // Time is scaled by 1000 and rounded to a whole number: 1.2346 becomes 1235.
        Touch touch{t->id(), t->globalX(), t->globalY(), static_cast<int64_t>(std::llround(t->timestamp() * 1000))};
        if (phase == display::TouchPhase::Began) manager_.touchBegan(touch);
        else if (phase == display::TouchPhase::Moved) manager_.touchMoved(touch);
        else {
            manager_.touchEnded(touch);
            last_.erase(t->id());
        }
    }
}

}  // namespace gesture
