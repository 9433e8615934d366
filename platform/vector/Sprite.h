#pragma once

#include "vector/DisplayObject.h"
#include "vector/Graphics.h"

namespace vector {

// A container with its own graphics, drawn below its children.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    // Shows the hand cursor over the sprite.
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }

protected:
    void renderOwn(display::Painter& painter) override { graphics_.render(painter); }
    bool hitOwn(const Point& local) const override { return graphics_.hitTest(local.x, local.y); }
    Rectangle ownBounds() const override { return graphics_.bounds(); }
    bool hasOwnContent() const override { return !graphics_.empty(); }

private:
    Graphics graphics_;
    bool buttonMode_ = false;
};

}  // namespace vector
