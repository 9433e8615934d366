/*
 * Shows one of several state objects according to pointer events the button listens for on itself.
 * The listeners only set two flags, and updateState() derives the state from these and enabled_.
 * Bounds, drawing and frame advance go through currentState(), while hit testing uses a fixed
 * area. The states are not children, so their matrix and alpha are applied here by hand.
 */
#include "vector/SimpleButton.h"

#include "display/Painter.h"
#include "vector/VectorEvent.h"

namespace vector {

SimpleButton::SimpleButton(std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> over,
                           std::shared_ptr<DisplayObject> down, std::shared_ptr<DisplayObject> hit)
    : up_(std::move(up)), over_(std::move(over)), down_(std::move(down)), hit_(std::move(hit)) {
    addEventListener(MouseEvent::ROLL_OVER, [this](runtime::Event&) {
        pointerOver_ = true;
        updateState();
    });
    // Leaving also forgets the press, so coming back with the pointer still held shows over, not
    // down.
    addEventListener(MouseEvent::ROLL_OUT, [this](runtime::Event&) {
        pointerOver_ = false;
        pressed_ = false;
        updateState();
    });
    addEventListener(MouseEvent::MOUSE_DOWN, [this](runtime::Event&) {
        pressed_ = true;
        updateState();
    });
    addEventListener(MouseEvent::MOUSE_UP, [this](runtime::Event&) {
        pressed_ = false;
        updateState();
    });
}

void SimpleButton::setEnabled(bool v) {
    enabled_ = v;
    updateState();
}

void SimpleButton::updateState() {
    if (!enabled_)
        state_ = State::Up;
    else if (pointerOver_ && pressed_)
        state_ = State::Down;
    else if (pointerOver_)
        state_ = State::Over;
    else
        state_ = State::Up;
}

// A missing state falls back to the next: down to over, over to up. The result is null when up is
// missing too.
DisplayObject* SimpleButton::currentState() const {
    switch (state_) {
        case State::Down:
            if (down_) return down_.get();
            [[fallthrough]];
        case State::Over:
            if (over_) return over_.get();
            [[fallthrough]];
        case State::Up: break;
    }
    return up_.get();
}

Rectangle SimpleButton::contentBounds() const {
    const DisplayObject* s = currentState();
    return s ? s->transformMatrix().transformRect(s->contentBounds()) : Rectangle();
}

// Tests the hit or up state, not the one shown, so the target does not change shape under the
// pointer. The inverse matrix takes the point into the area's own space: with an area moved 10 to
// the right, x = 15 becomes 5.
bool SimpleButton::hitContent(const Point& local) const {
    if (!enabled_) return false;
    const DisplayObject* area = hit_ ? hit_.get() : up_.get();
    return area && area->hitContent(area->transformMatrix().inverted().transformPoint(local));
}

void SimpleButton::render(display::Painter& painter) {
    DisplayObject* s = currentState();
    if (!s || !s->visible()) return;
    painter.pushState(s->transformMatrix(), s->alpha());
    s->render(painter);
    painter.popState();
}

void SimpleButton::advanceFrame() {
    // Only the state on show advances; the others stay at their frame.
    if (DisplayObject* s = currentState()) s->advanceFrame();
}

}  // namespace vector
