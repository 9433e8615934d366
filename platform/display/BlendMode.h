#pragma once

#include <string>

namespace display {

// How an object's colours combine with what is already drawn. `Auto` takes the
// parent's mode; the stage draws with `Normal`. Colours are premultiplied by alpha.
//
// The last four are for renderers that draw quads themselves: Erase clears
// where the source is opaque, Below draws under what is there, Mask keeps what
// is there where the source is opaque, None replaces it.
enum class BlendMode { Auto, Normal, Add, Multiply, Screen, Overlay, Erase, Below, Mask, None };

// "normal", "add", "multiply", "screen", "overlay", "erase", "below", "mask",
// "none", "auto"; unknown names read as Auto.
BlendMode blendModeFromName(const std::string& name);
const char* blendModeName(BlendMode mode);

}  // namespace display
