#pragma once

#include <memory>

#include "vector/DisplayObject.h"

namespace display {
class TouchEvent;
}

namespace vector {

// The root of the vector tree. It is drawn above the GPU tree (see VectorLayer)
// and turns the pointer's touches into mouse events: MOUSE_DOWN, MOUSE_UP and
// MOUSE_MOVE on the object under the pointer (bubbling), CLICK when the press
// ends on the object it began on, and ROLL_OVER / ROLL_OUT on every object the
// pointer enters or leaves.
class Stage : public DisplayObjectContainer {
public:
    Stage(float width, float height) : stageWidth_(width), stageHeight_(height) {}
    bool isStage() const override { return true; }
    float stageWidth() const { return stageWidth_; }
    float stageHeight() const { return stageHeight_; }
    void setStageSize(float w, float h) {
        stageWidth_ = w;
        stageHeight_ = h;
    }

    // One frame: timelines move, then ENTER_FRAME goes to every listening object.
    void tick();
    // The pointer at a stage position; `pressed` whether its button or finger is down.
    void pointerMoved(float x, float y, bool pressed);
    void pointerDown(float x, float y);
    void pointerUp(float x, float y);
    // The pointer left (a finger lifted): every rolled-over object hears ROLL_OUT.
    void pointerLeft();
    // Feeds the first touch of a display-list touch update.
    void handleTouches(const display::TouchEvent& event);

    // The object under a stage point that pointer events would go to (the stage when nothing else).
    DisplayObject* targetAt(float x, float y, bool* anything = nullptr);
    // Whether the object under the pointer, or a parent, wants the hand cursor.
    bool wantsHandCursor() const;

private:
    void updateOver(float x, float y, bool pressed);

    float stageWidth_, stageHeight_;
    std::weak_ptr<DisplayObject> over_;  // deepest object under the pointer
    std::vector<std::weak_ptr<DisplayObject>> overChain_;
    std::weak_ptr<DisplayObject> pressedOn_;
    float lastX_ = -1, lastY_ = -1;
    bool pressed_ = false;
    bool overStage_ = false;
};

}  // namespace vector
