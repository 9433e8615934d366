/*
 * Turns pointer and touch input into mouse events for the display tree, and drives its frames.
 * Moves, presses and releases first go through updateOver(), which finds the target and sends the
 * out and over events, and then send their own event to the target in over_. What is remembered
 * between calls is held by weak pointers, so the stage keeps no removed object alive.
 */
#include "vector/Stage.h"

#include <algorithm>

#include "display/TouchEvent.h"
#include "vector/SimpleButton.h"
#include "vector/Sprite.h"
#include "vector/VectorEvent.h"

namespace vector {

namespace {
// Where sharedSelf() gives null, the aliasing constructor pairs the raw pointer with an empty
// owner, so dropping the handle deletes nothing.
std::shared_ptr<DisplayObject> handle(DisplayObject* o) {
    if (!o) return nullptr;
    if (auto s = o->sharedSelf()) return s;
    return std::shared_ptr<DisplayObject>(std::shared_ptr<void>(), o);
}
}  // namespace

// Frames advance before the event goes out, so ENTER_FRAME listeners see the new frame.
void Stage::tick() {
    advanceFrame();
    runtime::Event e(VectorEvent::ENTER_FRAME);
    broadcast(e);
}

DisplayObject* Stage::targetAt(float x, float y, bool* anything) {
    bool hit = false;
    DisplayObject* target = pick({x, y}, hit);
    if (anything) *anything = hit;
    // Something was hit but nothing there takes the pointer, so the stage itself becomes the
    // target.
    if (!target && hit) target = this;
    return target;
}

// Compares the path from the new target up to the root with the previous one. Moving from button A
// to button B in the same panel sends MOUSE_OUT and ROLL_OUT to A, then ROLL_OVER and MOUSE_OVER
// to B; the panel is on both paths and hears no roll event.
void Stage::updateOver(float x, float y, bool pressed) {
    bool hit = false;
    DisplayObject* target = targetAt(x, y, &hit);
    overStage_ = hit;
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (DisplayObject* node = target; node; node = node->parent()) chain.push_back(handle(node));
    // Locked before any event is sent, so a handler that removes one of these objects cannot
    // destroy it during the loops.
    std::vector<std::shared_ptr<DisplayObject>> old;
    for (auto& w : overChain_)
        if (auto o = w.lock()) old.push_back(o);
    auto contains = [](const std::vector<std::shared_ptr<DisplayObject>>& list, const DisplayObject* o) {
        return std::any_of(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
    };
    auto oldTarget = over_.lock();
    if (oldTarget.get() != target) {
        if (oldTarget) {
            MouseEvent out(MouseEvent::MOUSE_OUT, true, x, y, pressed, target);
            oldTarget->dispatchEvent(out);
        }
        // Left, deepest first; entered, outermost first.
        for (auto& o : old)
            if (!contains(chain, o.get())) {
                MouseEvent e(MouseEvent::ROLL_OUT, false, x, y, pressed, target);
                o->dispatchEvent(e);
            }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (!contains(old, it->get())) {
                MouseEvent e(MouseEvent::ROLL_OVER, false, x, y, pressed, oldTarget.get());
                (*it)->dispatchEvent(e);
            }
        if (target) {
            MouseEvent over(MouseEvent::MOUSE_OVER, true, x, y, pressed, oldTarget.get());
            target->dispatchEvent(over);
        }
    }
    over_ = chain.empty() ? std::weak_ptr<DisplayObject>() : std::weak_ptr<DisplayObject>(chain.front());
    // The path is stored even when the target is unchanged, since its ancestors may have changed.
    overChain_.clear();
    for (auto& c : chain) overChain_.push_back(c);
}

void Stage::pointerMoved(float x, float y, bool pressed) {
    pressed_ = pressed;
    // Runs even if the pointer stood still, because the content may have moved beneath it; only
    // MOUSE_MOVE needs a new position.
    updateOver(x, y, pressed);
    if (x == lastX_ && y == lastY_) return;
    lastX_ = x;
    lastY_ = y;
    if (auto target = over_.lock()) {
        MouseEvent e(MouseEvent::MOUSE_MOVE, true, x, y, pressed);
        target->dispatchEvent(e);
    }
}

void Stage::pointerDown(float x, float y) {
    pressed_ = true;
    updateOver(x, y, true);
    lastX_ = x;
    lastY_ = y;
    auto target = over_.lock();
    pressedOn_ = target;
    if (target) {
        MouseEvent e(MouseEvent::MOUSE_DOWN, true, x, y, true);
        target->dispatchEvent(e);
    }
}

void Stage::pointerUp(float x, float y) {
    pressed_ = false;
    updateOver(x, y, false);
    auto target = over_.lock();
    auto pressedOn = pressedOn_.lock();
    // Cleared before the early return, so a release over nothing also ends the press.
    pressedOn_.reset();
    if (!target) return;
    MouseEvent up(MouseEvent::MOUSE_UP, true, x, y, false);
    target->dispatchEvent(up);
    // A click needs press and release on the same object, still on this stage after its MOUSE_UP
    // handlers ran. Pressing A and releasing over B gives B a MOUSE_UP and no CLICK.
    if (pressedOn && pressedOn == target && target->stage() == this) {
        MouseEvent click(MouseEvent::CLICK, true, x, y, false);
        target->dispatchEvent(click);
    }
}

// No new position is known, so the events carry the last one. Forgetting pressedOn_ means a later
// release makes no click.
void Stage::pointerLeft() {
    std::vector<std::shared_ptr<DisplayObject>> old;
    for (auto& w : overChain_)
        if (auto o = w.lock()) old.push_back(o);
    if (auto target = over_.lock()) {
        MouseEvent out(MouseEvent::MOUSE_OUT, true, lastX_, lastY_, false);
        target->dispatchEvent(out);
    }
    for (auto& o : old) {
        MouseEvent e(MouseEvent::ROLL_OUT, false, lastX_, lastY_, false);
        o->dispatchEvent(e);
    }
    overChain_.clear();
    over_.reset();
    pressedOn_.reset();
    pressed_ = false;
}

void Stage::handleTouches(const display::TouchEvent& event) {
    // Only the touch with the lowest id acts as the pointer: of ids 3 and 5, the event follows 3
    // and ignores 5.
    std::shared_ptr<display::Touch> primary;
    for (const auto& t : event.touches())
        if (!primary || t->id() < primary->id()) primary = t;
    if (!primary) return;
    const float x = primary->globalX(), y = primary->globalY();
    switch (primary->phase()) {
        case display::TouchPhase::Hover: pointerMoved(x, y, false); break;
        case display::TouchPhase::Began: pointerDown(x, y); break;
        case display::TouchPhase::Moved: pointerMoved(x, y, true); break;
        case display::TouchPhase::Stationary: break;
        case display::TouchPhase::Ended:
            pointerUp(x, y);
            if (primary->id() != 0) pointerLeft();  // a finger has no hover after it lifts
            break;
    }
}

// Any object on the path counts, so a child inside a sprite in button mode shows the hand too.
// Expired entries lock to null and fail both casts.
bool Stage::wantsHandCursor() const {
    for (const auto& w : overChain_) {
        auto o = w.lock();
        if (auto* s = dynamic_cast<Sprite*>(o.get()); s && s->buttonMode()) return true;
        if (auto* b = dynamic_cast<SimpleButton*>(o.get()); b && b->useHandCursor() && b->enabled()) return true;
    }
    return false;
}

}  // namespace vector
