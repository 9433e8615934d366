#include "display/FragmentFilter.h"

#include <cmath>

#include "display/DisplayObject.h"

namespace display {

void FragmentFilter::render(Painter& painter, DisplayObject& object) {
    Rectangle bounds = painter.targetBounds(object);
    const Rectangle pad = padding();
    bounds = Rectangle(bounds.x - pad.x, bounds.y - pad.y, bounds.width + pad.x + pad.width,
                       bounds.height + pad.y + pad.height);
    // Only what can be seen; whole pixels.
    bounds = bounds.intersection(painter.targetArea());
    if (bounds.isEmpty()) return;
    const float scale = painter.targetScale();
    const float x0 = std::floor(bounds.x * scale) / scale, y0 = std::floor(bounds.y * scale) / scale;
    const float x1 = std::ceil(bounds.right() * scale) / scale, y1 = std::ceil(bounds.bottom() * scale) / scale;
    bounds = Rectangle(x0, y0, x1 - x0, y1 - y0);
    const int pw = std::max(1, static_cast<int>(std::lround(bounds.width * scale)));
    const int ph = std::max(1, static_cast<int>(std::lround(bounds.height * scale)));
    TemporaryTarget input = painter.acquireTarget(pw, ph);
    if (!input.framebuffer) return;
    painter.beginTarget(input, bounds);
    painter.renderContent(object);
    painter.endTarget();
    process(painter, input, bounds);
    painter.releaseTarget(input);
}

}  // namespace display
