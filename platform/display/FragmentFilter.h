#pragma once

#include "display/Rectangle.h"
#include "display/Painter.h"

namespace display {

class DisplayObject;

// A filter draws its object into an offscreen texture and then draws that
// texture back through one or more passes of a fragment program.
class FragmentFilter {
public:
    virtual ~FragmentFilter() = default;

    // Draws `object` (the painter's state already holds its transformation).
    virtual void render(Painter& painter, DisplayObject& object);
    // Extra points around the object the filter draws into (blur radius, shadow offset).
    virtual Rectangle padding() const { return {}; }  // x: left, y: top, width: right, height: bottom

    // Draws the filtered result of `input` (the object drawn over `bounds`, in target points).
    virtual void process(Painter& painter, const TemporaryTarget& input, const Rectangle& bounds) = 0;
};

}  // namespace display
