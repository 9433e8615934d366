#pragma once

#include <cstdint>
#include <memory>

#include "display/DisplayObjectContainer.h"

namespace game {

// The face of a suited card, combined from one clip whose parts show the
// background, the suit and the rank.
class CardFrontFactory {
public:
    static constexpr uint32_t BG_FRAME_USUAL = 1;
    static constexpr uint32_t BG_FRAME_BONUS = 2;  // the coins card
    static constexpr uint32_t BG_FRAME_EMPTY = 3;  // a bare frame, under a picture of its own

    // Suit 0 hearts, 1 spades, 2 diamonds, 3 clubs; value 1 (ace) … 13 (king).
    // The value part shows frames 1–13 for the black ace to king, 14–26 for the red ones.
    static std::shared_ptr<display::Sprite> create(uint32_t suit, uint32_t value, uint32_t bgFrame = BG_FRAME_USUAL);
};

}  // namespace game
