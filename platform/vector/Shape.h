#pragma once

#include "vector/DisplayObject.h"
#include "vector/Graphics.h"

namespace vector {

// Drawn vector graphics; not a pointer target itself (its container is).
class Shape : public DisplayObject {
public:
    Shape() = default;
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rectangle contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(const Point& local) const override { return graphics_.hitTest(local.x, local.y); }
    void render(display::Painter& painter) override { graphics_.render(painter); }

private:
    Graphics graphics_;
};

}  // namespace vector
