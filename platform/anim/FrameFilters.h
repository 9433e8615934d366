#pragma once

#include <memory>
#include <vector>

#include "anim/TimelineData.h"

namespace display {
class FragmentFilter;
class TextField;
}  // namespace display

namespace anim {

class ClipTextField;

// The display list's filter for a part's frame filters at the timeline's
// scale: one filter, or a chain when the frame lists several. Null for none.
std::shared_ptr<display::FragmentFilter> makeFrameFilter(const std::vector<FilterEntry>& entries, double scale);

// The bitmap-font text field that draws a clip's text-field part.
std::shared_ptr<display::TextField> makeBitmapText(ClipTextField& field);

}  // namespace anim
