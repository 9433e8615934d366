#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/IBuyable.h"
#include "runtime/Json.h"

namespace game {

// Prices of boosters and in-round purchases from the login payload.
class PricesStorage {
public:
    // Parses on every call; keys missing from `prices` take their defaults.
    static void init(const runtime::Json& prices);
    static void reset();

    static Price getBoosterPrice(const std::string& id);
    static std::optional<Price> getWildCardPrice();
    static Price calculateUndoPrice(uint32_t levelPrice, uint32_t usedCount);
    static Price calculatePlayOnPrice(uint32_t tier);
    static Price refillLivesPrice(uint32_t neededCount);
    static uint32_t REWARD_SMALL_AMOUNT();
    static uint32_t REWARD_BIG_AMOUNT();
    static uint32_t REWARD_FOR_INVITE_AMOUNT();
};

}  // namespace game
