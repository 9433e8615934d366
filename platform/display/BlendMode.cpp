#include "display/BlendMode.h"

namespace display {

BlendMode blendModeFromName(const std::string& name) {
    if (name == "normal") return BlendMode::Normal;
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    if (name == "overlay") return BlendMode::Overlay;
    return BlendMode::Auto;
}

const char* blendModeName(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: return "normal";
        case BlendMode::Add: return "add";
        case BlendMode::Multiply: return "multiply";
        case BlendMode::Screen: return "screen";
        case BlendMode::Overlay: return "overlay";
        case BlendMode::Auto: break;
    }
    return "auto";
}

}  // namespace display
