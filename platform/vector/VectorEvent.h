#pragma once

#include "runtime/Event.h"

namespace vector {

class DisplayObject;

// Event types of the vector display tree.
struct VectorEvent {
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
};

// Pointer events: they bubble along the parents, except ROLL_OVER and ROLL_OUT,
// which each object entered or left hears for itself.
class MouseEvent : public runtime::Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    MouseEvent(const char* type, bool bubbles, float stageX, float stageY, bool buttonDown,
               DisplayObject* relatedObject = nullptr)
        : Event(type, bubbles), stageX_(stageX), stageY_(stageY), buttonDown_(buttonDown), related_(relatedObject) {}

    float stageX() const { return stageX_; }
    float stageY() const { return stageY_; }
    bool buttonDown() const { return buttonDown_; }
    // For rolls: the object on the other side of the move.
    DisplayObject* relatedObject() const { return related_; }
    std::shared_ptr<runtime::Event> clone() const override { return std::make_shared<MouseEvent>(*this); }

private:
    float stageX_, stageY_;
    bool buttonDown_;
    DisplayObject* related_;
};

}  // namespace vector
