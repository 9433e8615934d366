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
    int cards() const { return peaks * rows * (rows - 1) / 2 + peaks * (rows - 1) + 1; }
};

// What one level is made of.
struct LevelPlan {
    uint32_t island = 1;
    uint32_t level = 1;
    Layout layout;
    uint32_t deckCards = 20;
    uint32_t seconds = 120;
    uint32_t price = 100;
    int sealed = 0;
    int locked = 0;        // locked cards need the key card, placed early in the deck
    int pairs = 0;         // hunter and victim pairs
    int bombs = 0;
    int removers = 0;
    bool coinsCard = false;
    // Deck bonus cards: the chance that a made deck card is one, and which kinds.
    double bonusProbability = 0;
    bool golden = false, flower = false, hurricane = false, colourHurricanes = false;
    // The values: runs of neighbouring ranks `runMin`..`runMax` long, each card
    // of a run breaking it with a random rank at `noise` chance.
    int runMin = 5, runMax = 8;
    double noise = 0;
    int smBonus = 1000;
    std::vector<std::string> boosters;
    // An expert level: `island` is its pack, and the designer measures it
    // against the difficulty of island `hardness`.
    bool expert = false;
    uint32_t hardness = 0;
    // The island whose difficulty the designer holds the level to.
    uint32_t difficultyIsland() const { return expert ? hardness : island; }
};

// The levels of every island, island by island: sizes, clocks and prices grow,
// and each island brings new card kinds, deck bonus cards and boosters.
inline constexpr uint32_t kIslands = 13;
inline constexpr uint32_t kLevelsPerIsland = 18;
const std::vector<LevelPlan>& allPlans();
const LevelPlan* findPlan(uint32_t island, uint32_t level);

// The expert levels: one pack of kExpertLevels levels, harder than the last
// island's. They are made like the islands' levels and packed beside them.
inline constexpr uint32_t kExpertPacks = 1;
inline constexpr uint32_t kExpertLevels = 12;
const std::vector<LevelPlan>& expertPlans();

// The level file of a plan: card slots with positions and covers, layers, the
// rules that fix the field's values and place the special cards, deck size,
// clock, price, boosters and the score scale. The values are laid out as runs of
// neighbouring ranks along an order in which the cards can be uncovered, so one
// good deck card starts a long streak; `variant` picks another such layout of
// values. Scores and stars are set afterwards, from the plays the solver finds.
runtime::Json makeLevel(const LevelPlan& plan, uint32_t variant = 0);

// The good-game bonus that lifts every cleared field to the first star: the
// lowest score a clearing play can reach is within this of the first star's score.
int64_t clearingBonus(int64_t smBonus, std::size_t slots);

// Where the game finds a packed level: "encrypted/<island>/<level>.1.json" under
// the packed "levels" folder.
std::string levelPath(uint32_t island, uint32_t level);
// An expert level's file: "expert_encrypted/<pack>/<level>.1.json".
std::string expertLevelPath(uint32_t pack, uint32_t level);
std::string planPath(const LevelPlan& plan);
// The expert packs' catalogue, as the game server sends it with the expert
// progress: a list of {`id`, `levels`: list of {`id`, `is_hard`, `price`,
// `boosters`}} built from the plans and their level files' prices; kept
// beside the level files as "expert_packs.json".
inline constexpr const char* kExpertPacksFile = "expert_packs.json";
runtime::Json expertPacksCatalogue(const std::vector<runtime::Json>& levelFiles);

}  // namespace content::levels
