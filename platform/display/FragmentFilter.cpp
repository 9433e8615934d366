#include "display/FragmentFilter.h"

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
    const Painter::PixelArea area = painter.pixelArea(bounds);
    bounds = area.bounds;
    TemporaryTarget input = painter.acquireTarget(area.pixelWidth, area.pixelHeight);
    if (!input.framebuffer) return;
    painter.beginTarget(input, bounds);
    painter.renderContent(object);
    painter.endTarget();
    process(painter, input, bounds);
    painter.releaseTarget(input);
}

}  // namespace display
