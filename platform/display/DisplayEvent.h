#pragma once

#include "runtime/Event.h"

namespace display {

// Event types of the display tree.
struct DisplayEvent {
    // Bubbles; dispatched on an object just added to a container.
    static constexpr const char* ADDED = "added";
    // On every object of a subtree that joined the stage; does not bubble.
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    // Bubbles; dispatched on an object about to leave its container.
    static constexpr const char* REMOVED = "removed";
    // On every object of a subtree about to leave the stage; does not bubble.
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    // On every object of the stage that listens, once a frame (an `EnterFrameEvent`).
    static constexpr const char* ENTER_FRAME = "enterFrame";
    // On the stage when the window's size changed (a `ResizeEvent`).
    static constexpr const char* RESIZE = "resize";
    // Touches (a `TouchEvent`); bubbles.
    static constexpr const char* TOUCH = "touch";
    // Keys (a `KeyboardEvent`), to every object of the stage that listens.
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
};

class EnterFrameEvent : public runtime::Event {
public:
    explicit EnterFrameEvent(double passedTime) : Event(DisplayEvent::ENTER_FRAME), passedTime_(passedTime) {}
    // Seconds since the previous frame.
    double passedTime() const { return passedTime_; }
    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<EnterFrameEvent>(*this); }

private:
    double passedTime_;
};

class ResizeEvent : public runtime::Event {
public:
    ResizeEvent(int width, int height) : Event(DisplayEvent::RESIZE), width_(width), height_(height) {}
    // The window's new size in points.
    int width() const { return width_; }
    int height() const { return height_; }
    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<ResizeEvent>(*this); }

private:
    int width_;
    int height_;
};

}  // namespace display
