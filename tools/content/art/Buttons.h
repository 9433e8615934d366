#pragma once

#include "core/Anim.h"
#include "core/Canvas.h"

#include <string>

// Button pictures and clips. A button clip has three frames (out, over, pressed)
// and a part "content" holding its caption: a text field "label" or a clip of
// caption pictures. The game button reads exactly that.
namespace content::art::buttons {

enum class State { Out = 0, Over = 1, Pressed = 2 };
const char* stateName(State state);

// A glossy rounded plate in the given colour.
CanvasPtr drawPlate(Rgb color, int width, int height, State state);
// A round plate with a symbol drawn on it.
CanvasPtr drawRound(Rgb color, int diameter, const std::string& symbol, State state);

// Adds the three plates of a colour to an atlas under "<prefix>_out" and so on.
void addPlates(AtlasBuilder& atlas, const std::string& prefix, Rgb color, int width, int height);

// A three-frame button clip over the plates "<prefix>_<state>", centred on its
// origin, with `content` as its part "content" (a clip, may be null for none).
AnimTimeline& buttonClip(AnimArchive& archive, const std::string& linkage, const std::string& prefix, int width,
                         int height, const AnimTimeline* content);
// A content clip holding one text field "label" centred in a width x height plate.
AnimTimeline& labelContent(AnimArchive& archive, int width, int height, double fontSize, const std::string& text);

}  // namespace content::art::buttons
