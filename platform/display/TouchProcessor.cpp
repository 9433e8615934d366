/*
 * Handles queued pointer changes one at a time: each updates the list of live touches, finds or
 * keeps a target, and sends one event to the objects concerned. `advanceTime` drives this, moving
 * the clock forward before it empties the queue through `process`. The clock also times the
 * remembered presses from which tap counts are made. `cancelTouches` goes round the queue and ends
 * the pressed touches directly.
 */
#include "display/TouchProcessor.h"

#include <algorithm>
#include <cmath>

#include "display/Stage.h"
#include "display/TouchEvent.h"

namespace display {

namespace {
// A shared pointer to an object that may not be held by one (a stage on the
// stack); it then does not own it.
std::shared_ptr<DisplayObject> handleOf(DisplayObject* object) {
    if (!object) return nullptr;
    if (auto owned = object->sharedSelf()) return owned;
    // Built on an empty owner, this pointer is non-null but counts no references, so the object
    // must outlive every touch that holds it.
    return std::shared_ptr<DisplayObject>(std::shared_ptr<void>(), object);
}
}  // namespace

void TouchProcessor::enqueue(int touchId, TouchPhase phase, float x, float y) {
    // Several moves of one touch in a row keep only the last.
    if (!queue_.empty()) {
        Queued& last = queue_.back();
        // Just the newest entry is compared, which keeps the order between touches. Moves of touch
        // 1, touch 2 and touch 1 again stay three entries.
        if (last.id == touchId && last.phase == phase && (phase == TouchPhase::Moved || phase == TouchPhase::Hover)) {
            last.x = x;
            last.y = y;
            return;
        }
    }
    queue_.push_back({touchId, phase, x, y});
}

std::shared_ptr<DisplayObject> TouchProcessor::hitAt(float x, float y) {
    return handleOf(stage_.hitTest({x, y}));
}

void TouchProcessor::advanceTime(double seconds) {
    elapsed_ += seconds;
    // Old presses go before the queue is handled, so a press in this update is compared with
    // recent ones alone.
    lastTaps_.erase(std::remove_if(lastTaps_.begin(), lastTaps_.end(),
                                   [this](const Tap& t) { return elapsed_ - t.time > multitapTime; }),
                    lastTaps_.end());
    while (!queue_.empty()) {
        // Copied and removed before handling: a listener may enqueue more input, which this same
        // loop then picks up.
        const Queued q = queue_.front();
        queue_.pop_front();
        process(q);
    }
    // A touch that has ended is told once; kept, it would hold its target (a
    // button of a screen gone since, and the atlas its pictures come from)
    // until the next touch.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const auto& t) { return t->phase() == TouchPhase::Ended; }),
                   touches_.end());
}

// Applies one change. The previous phases are settled first, so even a change that is dropped
// further down leaves earlier Began and Moved touches stationary.
void TouchProcessor::process(const Queued& q) {
    // Leftovers of the previous update.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const auto& t) { return t->phase() == TouchPhase::Ended; }),
                   touches_.end());
    for (auto& t : touches_)
        if (t->phase() == TouchPhase::Began || t->phase() == TouchPhase::Moved) t->setPhase(TouchPhase::Stationary);

    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const auto& t) { return t->id() == q.id; });
    std::shared_ptr<Touch> touch = it == touches_.end() ? nullptr : *it;
    std::shared_ptr<DisplayObject> leftHoverTarget;

    switch (q.phase) {
        case TouchPhase::Hover: {
            if (touch && touch->phase() != TouchPhase::Hover) return;  // pressed: moves come as Moved
            if (!touch) {
                touch = std::make_shared<Touch>(q.id);
                touches_.push_back(touch);
            }
            auto target = hitAt(q.x, q.y);
            // The object the pointer left is remembered, because the touch is about to forget it
            // and it still has to hear this update.
            if (touch->target() != target) leftHoverTarget = touch->target();
            touch->setPosition(q.x, q.y);
            touch->setTarget(std::move(target));
            break;
        }
        case TouchPhase::Began: {
            if (!touch) {
                touch = std::make_shared<Touch>(q.id);
                touches_.push_back(touch);
            } else if (touch->phase() != TouchPhase::Hover) {
                return;  // already down
            }
            auto target = hitAt(q.x, q.y);
            // A press can land on something other than the last hover target, for example when the
            // tree changed in between; that object is told as well.
            if (touch->target() && touch->target() != target) leftHoverTarget = touch->target();
            // Twice: a touch that begins has not moved yet.
            touch->setPosition(q.x, q.y);
            touch->setPosition(q.x, q.y);
            touch->setTarget(std::move(target));
            int taps = 1;
            // A press within `multitapDistance` of a remembered one continues its count: presses
            // at x 100, 110 and 120, each soon after the last, count 1, 2 and 3.
            for (Tap& tap : lastTaps_)
                if (std::hypot(tap.x - q.x, tap.y - q.y) <= multitapDistance) taps = tap.count + 1;
            // The new press replaces the nearby ones, so time and distance are measured from the
            // latest press, not the first.
            lastTaps_.erase(std::remove_if(lastTaps_.begin(), lastTaps_.end(),
                                           [&](const Tap& t) { return std::hypot(t.x - q.x, t.y - q.y) <= multitapDistance; }),
                            lastTaps_.end());
            lastTaps_.push_back({q.x, q.y, elapsed_, taps});
            touch->setTapCount(taps);
            break;
        }
        case TouchPhase::Moved:
            // Without a press there is nothing to drag; plain pointer movement comes as Hover.
            if (!touch || touch->phase() == TouchPhase::Hover) return;
            touch->setPosition(q.x, q.y);
            break;
        case TouchPhase::Ended:
            if (!touch || touch->phase() == TouchPhase::Hover) return;
            touch->setPosition(q.x, q.y);
            break;
        case TouchPhase::Stationary:
            return;
    }
    // Set after the switch, whose cases still need to see the phase from before this change.
    touch->setPhase(q.phase);
    touch->setTimestamp(elapsed_);

    // One event object serves all the targets, so the visits marked on it hold across the
    // dispatches below.
    TouchEvent event(touches_, shift_, ctrl_);
    if (onUpdate) onUpdate(event);
    // Hold the targets: listeners may change the tree.
    std::vector<std::shared_ptr<DisplayObject>> targets;
    for (const auto& t : touches_)
        if (t->target() && std::find(targets.begin(), targets.end(), t->target()) == targets.end())
            targets.push_back(t->target());
    // Its touch now points elsewhere, so it is added by hand, unless another touch still rests on
    // it.
    if (leftHoverTarget && std::find(targets.begin(), targets.end(), leftHoverTarget) == targets.end())
        targets.push_back(leftHoverTarget);
    for (auto& target : targets) target->dispatchEvent(event);
}

// Input still waiting is dropped. Pressed touches are told as Ended, while hovering ones are
// removed without a dispatch to their targets.
void TouchProcessor::cancelTouches() {
    queue_.clear();
    bool any = false;
    for (auto& t : touches_)
        if (t->phase() != TouchPhase::Hover) {
            t->setPhase(TouchPhase::Ended);
            any = true;
        }
    if (any) {
        TouchEvent event(touches_, shift_, ctrl_);
        if (onUpdate) onUpdate(event);
        std::vector<std::shared_ptr<DisplayObject>> targets;
        for (const auto& t : touches_)
            if (t->phase() == TouchPhase::Ended && t->target()) targets.push_back(t->target());
        for (auto& target : targets) target->dispatchEvent(event);
    }
    touches_.clear();
}

}  // namespace display
