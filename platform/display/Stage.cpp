#include "display/Stage.h"

#include "display/DisplayEvent.h"

namespace display {

Stage::Stage(float width, float height, uint32_t color)
    : stageWidth_(width), stageHeight_(height), color_(color), viewPort_(0, 0, width, height) {}

void Stage::setStageSize(float width, float height) {
    stageWidth_ = width;
    stageHeight_ = height;
}

DisplayObject* Stage::hitTest(const Point& p) {
    if (!visible() || !touchable()) return nullptr;
    if (p.x < 0 || p.y < 0 || p.x > stageWidth_ || p.y > stageHeight_) return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(p);
    return hit ? hit : this;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(Rectangle(0, 0, stageWidth_, stageHeight_));
}

void Stage::advanceTime(double seconds) {
    EnterFrameEvent event(seconds);
    broadcastEvent(event);
}

}  // namespace display
