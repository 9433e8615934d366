#pragma once

#include <cstdint>

#include "display/DisplayObjectContainer.h"

namespace display {

// The root of the display tree. Its size in points (`stageWidth` × `stageHeight`)
// is the coordinate space of everything on it; the host maps that onto the
// window's `viewPort` (pixels), which gives the content scale factor.
class Stage : public DisplayObjectContainer {
public:
    Stage(float width, float height, uint32_t color = 0xFF000000);

    bool isStage() const override { return true; }
    float stageWidth() const { return stageWidth_; }
    float stageHeight() const { return stageHeight_; }
    void setStageSize(float width, float height);
    // Background colour, 0xAARRGGBB.
    uint32_t color() const { return color_; }
    void setColor(uint32_t argb) { color_ = argb; }
    // The window area (pixels, top-left origin) the stage is drawn into.
    const Rectangle& viewPort() const { return viewPort_; }
    void setViewPort(const Rectangle& r) { viewPort_ = r; }
    // Pixels per point.
    float contentScaleFactor() const { return stageWidth_ > 0 ? viewPort_.width / stageWidth_ : 1; }

    // The object under a point of the stage; the stage itself where nothing else is.
    DisplayObject* hitTest(const Point& localPoint) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    // Dispatches ENTER_FRAME to every listening object on the stage.
    void advanceTime(double seconds);

private:
    float stageWidth_;
    float stageHeight_;
    uint32_t color_;
    Rectangle viewPort_;
};

}  // namespace display
