#pragma once

#include <string>

namespace display {

// How an object's colours combine with what is already drawn. `Auto` takes the
// parent's mode; the stage draws with `Normal`. Colours are premultiplied by alpha.
enum class BlendMode { Auto, Normal, Add, Multiply, Screen, Overlay };

// "normal", "add", "multiply", "screen", "overlay", "auto"; unknown names read as Auto.
BlendMode blendModeFromName(const std::string& name);
const char* blendModeName(BlendMode mode);

}  // namespace display
