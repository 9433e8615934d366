#pragma once

#include <cstdint>
#include <memory>

#include "display/Rectangle.h"
#include "display/Painter.h"

namespace display {

class DisplayObject;

// A filter draws its object into an offscreen texture and then draws that
// texture back through one or more passes of a fragment program.
//
// The offscreen picture of the object is kept from frame to frame: it is drawn
// anew only when what the object's content draws changes (any vertex, colour,
// texture or blend of it), not when the object only moves by whole pixels. A
// move by a fraction of a pixel reuses it as well, and the picture is drawn
// anew once the object rests, so a still object shows what a fresh drawing
// would (from its second frame at rest: a first one still shows the kept
// picture). Content with clips, masks or filters of its own is drawn anew
// every frame, and so is a picture much larger than the target and content
// that changes frame after frame.
class FragmentFilter {
public:
    virtual ~FragmentFilter() = default;

    // Draws `object` (the painter's state already holds its transformation).
    virtual void render(Painter& painter, DisplayObject& object);
    // Extra points around the object the filter draws into (blur radius, shadow offset).
    virtual Rectangle padding() const { return {}; }  // x: left, y: top, width: right, height: bottom

    // Draws the filtered result of `input` (the object drawn over `bounds`, in target points).
    virtual void process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) = 0;
    // Whether the filtered picture itself can be kept, drawn once into a clear
    // target and shown from there with the object's alpha and blend mode (a
    // single pass that reads nothing but its input); otherwise the object's
    // own picture is kept and `process` runs every frame.
    virtual bool keepsOutput() const { return false; }

private:
    // Draws through the kept picture of `bounds` (target points, padded);
    // false when the content cannot be kept.
    bool renderKept(Painter& painter, DisplayObject& object, const Rectangle& bounds);

    struct Kept {
        std::shared_ptr<Painter::KeptTarget> target;
        uint64_t signature = 0;
        float tx = 0, ty = 0;          // the modelview's translation it was drawn at
        Rectangle bounds;              // the target's points it covered then
        float lastTx = 0, lastTy = 0;  // the translation it was last shown at
        bool changing = false;         // the signature changed in the last frame drawn
        bool rested = false;           // the last frame shown it at rest, off the pixels it was drawn on
    } kept_;
};

}  // namespace display
