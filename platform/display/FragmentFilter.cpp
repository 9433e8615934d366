#include "display/FragmentFilter.h"

#include <cmath>

#include "display/DisplayObject.h"

namespace display {

namespace {
// Kept pictures up to this many times the target's pixels (an object mostly
// outside the target is drawn where it shows, anew each frame).
constexpr double kMaxKeptToTarget = 2;

bool wholePixels(float points, float scale) {
    const float pixels = points * scale;
    return std::fabs(pixels - std::round(pixels)) < 1e-3f;
}
}  // namespace

void FragmentFilter::render(Painter& painter, DisplayObject& object) {
    Rectangle bounds = painter.targetBounds(object);
    const Rectangle pad = padding();
    bounds = Rectangle(bounds.x - pad.x, bounds.y - pad.y, bounds.width + pad.x + pad.width,
                       bounds.height + pad.y + pad.height);
    // Only what can be seen; whole pixels.
    const Rectangle visible = bounds.intersection(painter.targetArea());
    if (visible.isEmpty()) return;
    if (renderKept(painter, object, bounds)) return;
    const Painter::PixelArea area = painter.pixelArea(visible);
    TemporaryTarget input = painter.acquireTarget(area.pixelWidth, area.pixelHeight);
    if (!input.framebuffer) return;
    painter.beginTarget(input, area.bounds);
    painter.renderContent(object);
    painter.endTarget();
    process(painter, input, area.bounds);
    painter.releaseTarget(input);
}

bool FragmentFilter::renderKept(Painter& painter, DisplayObject& object, const Rectangle& bounds) {
    const Painter::PixelArea area = painter.pixelArea(bounds);
    const Painter::PixelArea whole = painter.pixelArea(painter.targetArea());
    const uint64_t signature =
        double(area.pixelWidth) * area.pixelHeight <= kMaxKeptToTarget * whole.pixelWidth * whole.pixelHeight
            ? painter.contentSignature(object)
            : 0;
    if (!signature) {
        kept_ = Kept();
        return false;
    }
    // Content that changed in the frame before as well (an animation) would
    // only pay for keeping pictures never shown twice: it is drawn the plain
    // way until it holds still for a frame.
    const bool changed = signature != kept_.signature;
    const bool wasChanging = kept_.changing;
    kept_.changing = changed;
    if (changed && wasChanging) {
        kept_.signature = signature;
        kept_.target.reset();  // its picture is of other content
        return false;
    }
    const Matrix mv = painter.modelviewMatrix();
    const float scale = painter.targetScale();
    const bool moving = mv.tx != kept_.lastTx || mv.ty != kept_.lastTy;
    const bool aligned = wholePixels(mv.tx - kept_.tx, scale) && wholePixels(mv.ty - kept_.ty, scale);
    // The first frame at rest between pixels still shows the kept picture: a
    // scroll that stops for a frame now and then goes on without a drawing
    // that would be shown once; a second frame there draws it anew.
    const bool firstRest = !aligned && !moving && !kept_.rested;
    const bool reuse =
        kept_.signature == signature && (aligned || moving || firstRest) && painter.stillKept(kept_.target);
    kept_.rested = reuse && firstRest;
    if (!reuse) {
        auto target = painter.keepTarget(kept_.target, area.pixelWidth, area.pixelHeight);
        if (!target) {
            kept_ = Kept();
            return false;
        }
        if (keepsOutput()) {
            // The content in a target of its own, then the filtered picture into the kept one.
            TemporaryTarget input = painter.acquireTarget(area.pixelWidth, area.pixelHeight);
            if (!input.framebuffer) {
                painter.releaseTarget(input);
                kept_ = Kept();
                return false;
            }
            painter.beginTarget(input, area.bounds);
            painter.renderContent(object);
            painter.endTarget();
            painter.beginTarget(target->target, area.bounds);
            process(painter, input, area.bounds);
            painter.endTarget();
            painter.releaseTarget(input);
        } else {
            painter.beginTarget(target->target, area.bounds);
            painter.renderContent(object);
            painter.endTarget();
        }
        painter.settleKept(*target);
        kept_.target = std::move(target);
        kept_.signature = signature;
        kept_.tx = mv.tx;
        kept_.ty = mv.ty;
        kept_.bounds = area.bounds;
    }
    kept_.lastTx = mv.tx;
    kept_.lastTy = mv.ty;
    // Where the content lies now: where it lay when drawn, moved as the object moved.
    const Rectangle at(kept_.bounds.x + (mv.tx - kept_.tx), kept_.bounds.y + (mv.ty - kept_.ty), kept_.bounds.width,
                       kept_.bounds.height);
    if (keepsOutput())
        painter.drawTexturedRect(kept_.target->shown().texture, at, Program::Textured, nullptr, painter.blendMode(),
                                 painter.alpha());
    else
        process(painter, kept_.target->shown(), at);
    return true;
}

}  // namespace display
