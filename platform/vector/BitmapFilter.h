#pragma once

#include <memory>

#include "display/Rectangle.h"

namespace display {
class Painter;
struct TemporaryTarget;
}  // namespace display

namespace vector {

// A filter of the vector display list. An object with filters is drawn into an
// offscreen picture first; each filter then draws that picture, changed, over
// the same area, in the order the object lists them.
class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;
    // An independent copy: an object keeps copies of the filters it is given.
    virtual std::shared_ptr<BitmapFilter> clone() const = 0;
    // Draws `input` (the object's picture over `bounds`, points of the current
    // target) into the current target with the painter's alpha and blend mode.
    virtual void apply(display::Painter& painter, const display::TemporaryTarget& input,
                       const display::Rectangle& bounds) const = 0;
};

}  // namespace vector
