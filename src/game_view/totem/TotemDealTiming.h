#pragma once

#include <algorithm>
#include <cstddef>

namespace game::totem {

// When the cards of the totem round's deal fly in, and when they fall at its end.
struct TotemDealTiming {
    static constexpr double CARD_TIME = 0.75;
    // The whole deal: min(1.8, 0.75 + 0.1 n) seconds.
    static double duration(std::size_t cards) { return std::min(1.8, CARD_TIME + 0.1 * double(cards)); }
    // Card i (0-based) starts after (i + 1) steps of (duration − 0.75) / n.
    static double delay(std::size_t index, std::size_t cards) {
        if (cards == 0) return 0;
        return double(index + 1) * (duration(cards) - CARD_TIME) / double(cards);
    }
    static constexpr double FALL_TIME = 0.85;
    static constexpr double FALL_GAP = 0.05;
    // The fall's end: 0.05 s between cards, 0.85 s each, 0.05 s after the last.
    static double fallDuration(std::size_t cards) {
        if (cards == 0) return 0;
        return FALL_GAP * double(cards - 1) + FALL_TIME + FALL_GAP;
    }
};

}  // namespace game::totem
