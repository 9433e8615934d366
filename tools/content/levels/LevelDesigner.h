#pragma once

#include "runtime/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content::levels {

// A peaks layout: `peaks` pyramids side by side, `rows` deep, whose bottom row
// runs across all of them. Each card lies on the two cards below it; the bottom
// row is open at the start.
struct Layout {
    int peaks = 3;
    int rows = 4;
};

// What one level of the first island is made of.
struct LevelPlan {
    uint32_t level = 1;
    Layout layout;
    uint32_t deckCards = 20;
    uint32_t seconds = 120;
    uint32_t price = 100;
    int sealed = 0;
    int locked = 0;        // locked cards need the key card, placed early in the deck
    int pairs = 0;         // hunter and victim pairs
    int bombs = 0;
    bool coinsCard = false;
};

// The eighteen levels of island 1, growing in size and in special cards.
const std::vector<LevelPlan>& islandOnePlans();

// The level file of a plan: card slots with positions and covers, layers, the
// rules that fix the field's values and place the special cards, deck size,
// clock, price and scores. The values are laid out as runs of neighbouring
// ranks along an order in which the cards can be uncovered, so one good deck
// card starts a long streak; `variant` picks another such layout of values.
runtime::Json makeLevel(const LevelPlan& plan, uint32_t variant = 0);

// Where the game finds a packed level: "encrypted/<island>/<level>.1.json" under
// the packed "levels" folder.
std::string levelPath(uint32_t island, uint32_t level);

}  // namespace content::levels
