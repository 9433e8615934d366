/*
 * Converts blend modes to and from their lower-case names. The two functions mirror each other, so
 * a name produced by one reads back as the same mode; a new mode needs a line in both.
 */
#include "display/BlendMode.h"

namespace display {

BlendMode blendModeFromName(const std::string& name) {
    if (name == "normal") return BlendMode::Normal;
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    if (name == "overlay") return BlendMode::Overlay;
    if (name == "erase") return BlendMode::Erase;
    if (name == "below") return BlendMode::Below;
    if (name == "mask") return BlendMode::Mask;
    if (name == "none") return BlendMode::None;
    return BlendMode::Auto;
}

const char* blendModeName(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: return "normal";
        case BlendMode::Add: return "add";
        case BlendMode::Multiply: return "multiply";
        case BlendMode::Screen: return "screen";
        case BlendMode::Overlay: return "overlay";
        case BlendMode::Erase: return "erase";
        case BlendMode::Below: return "below";
        case BlendMode::Mask: return "mask";
        case BlendMode::None: return "none";
        // Auto leaves the switch and shares the final return, which also answers a value outside
        // the enum.
        case BlendMode::Auto: break;
    }
    return "auto";
}

}  // namespace display
