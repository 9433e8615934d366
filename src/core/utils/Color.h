/*
 * Names basic colours and packs or unpacks colour channels, all usable at compile time. The
 * packing functions place blue in the lowest byte, then green, red and alpha above it, and the
 * getters read the same layout back. The class holds no state.
 */
#pragma once

#include <cstdint>

namespace game {

// The sixteen basic colour keywords as 24-bit RGB values, and channel helpers for
// 32-bit ARGB colours. Components are not clipped: one above 255 spills over.
class Color {
public:
    // The named colours leave the top byte 0, so `getAlpha` gives 0 for them; a 32-bit ARGB use
    // that needs opacity must add the alpha itself.
    static constexpr uint32_t WHITE = 0xFFFFFF;
    static constexpr uint32_t SILVER = 0xC0C0C0;
    static constexpr uint32_t GRAY = 0x808080;
    static constexpr uint32_t BLACK = 0x000000;
    static constexpr uint32_t RED = 0xFF0000;
    static constexpr uint32_t MAROON = 0x800000;
    static constexpr uint32_t YELLOW = 0xFFFF00;
    static constexpr uint32_t OLIVE = 0x808000;
    static constexpr uint32_t LIME = 0x00FF00;
    static constexpr uint32_t GREEN = 0x008000;
    static constexpr uint32_t AQUA = 0x00FFFF;
    static constexpr uint32_t TEAL = 0x008080;
    static constexpr uint32_t BLUE = 0x0000FF;
    static constexpr uint32_t NAVY = 0x000080;
    static constexpr uint32_t FUCHSIA = 0xFF00FF;
    static constexpr uint32_t PURPLE = 0x800080;

    static constexpr uint32_t getAlpha(uint32_t color) { return (color >> 24) & 0xFF; }
    static constexpr uint32_t getRed(uint32_t color) { return (color >> 16) & 0xFF; }
    static constexpr uint32_t getGreen(uint32_t color) { return (color >> 8) & 0xFF; }
    static constexpr uint32_t getBlue(uint32_t color) { return color & 0xFF; }
    // Each component must be within 0..255 to stay in its own byte: rgb(0, 256, 0) gives 0x010000,
    // which reads back as red 1 and green 0.
    static constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
        return (red << 16) | (green << 8) | blue;
    }
    static constexpr uint32_t argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
        return (alpha << 24) | (red << 16) | (green << 8) | blue;
    }
};

}  // namespace game
