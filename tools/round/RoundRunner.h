#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// One scripted round: a level file, a seed, the server's tables, a pace and a
// list of steps (or automatic play). Everything random is drawn from the seed and
// time moves by `stepMs` a step, so the same input gives the same output.
struct RoundScript {
    std::string levelText;
    uint64_t seed = 1;
    runtime::Json constants = runtime::Json::object();
    runtime::Json prices = runtime::Json::object();
    runtime::Json bonuses = runtime::Json::object();
    std::vector<std::string> moves;  // "card:ID", "deck", "open", "undo", "booster:ID", "wild", "streak", "playon", "end"
    bool autoPlay = false;
    // The round time each step takes: bombs and removers go off by it, and a
    // remover's taken deck cards change the score of a win.
    int64_t stepMs = kDefaultStepMs;
    static constexpr int64_t kDefaultStepMs = 1000;
    static constexpr int64_t kMaxStepMs = 3600000;
};

// Plays the script and answers {"dealt", "actions", "refused", "warnings", "result"};
// every card object carries its "name" ("7♥") beside its numbers, and the result
// counts the stars won ("stars") beside their mask ("stars_mask"), none for a lost round.
// Throws LevelFileError when the level file cannot be used.
runtime::Json playRound(const RoundScript& script);

// Why a step is not one of the steps above (a typo), or nothing when it is one.
// A step of the right form may still be refused by the round when it is played.
std::optional<std::string> checkMove(const std::string& move);

// "7♥" for a seven of hearts; empty for a value or suit out of range.
std::string cardName(uint32_t value, uint32_t suit);

// Splits "a,b,c" into its steps (empty entries dropped).
std::vector<std::string> splitMoves(const std::string& list);

}  // namespace game
