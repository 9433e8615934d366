#pragma once

#include "levels/RoundState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace content::levels {

// How the search counts time, which it has no clock for: a step is one click.
struct TimeModel {
    int bombSteps = 0;     // a bomb must be played within this many steps of being uncovered (0: never goes off)
    int removerSteps = 0;  // an uncovered remover takes a closed card every this many steps (0: never)
    // A flower, hurricane or key opened on the pile is used at once, as the game
    // makes a player do (the key always, the others while their spotlight shows).
    bool bonusAtOnce = false;
};
// A step takes this long: a bomb's 30 s are 14 steps, a remover's 15 s are 7.
inline constexpr int64_t kStepMs = 2143;
inline constexpr TimeModel kPlayerTime{14, 7};
// The expert levels' player: the same pace, every such deck card used at once,
// so that each stored line can be played by taps in any run.
inline constexpr TimeModel kExpertPlayerTime{14, 7, true};

// The position the engine deals for a level and a seed, as searchable state:
// the level is parsed and dealt by the engine, and the state goes on from its
// field, its open deck card, its pack and a copy of its random source.
RoundState dealRound(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed, TimeModel time = {});

struct Solution {
    enum class Outcome { Won, Lost, GaveUp };
    Outcome outcome = Outcome::Lost;
    std::vector<Move> moves;
    std::size_t nodes = 0;       // positions expanded
    int64_t score = 0;           // the score of the winning line
    uint32_t deckCardsOpened = 0;
    bool won() const { return outcome == Outcome::Won; }
};

// Searches depth first for a line that clears the field. Positions are named by
// `RoundState::key`, which holds everything that decides the rest of the round,
// so a position already searched is not searched again and "Lost" means no line
// wins. `orderSeed` 0 tries field cards that cover most first, then a deck tap,
// then the deck; another seed shuffles the field cards among themselves.
Solution solve(const RoundState& start, std::size_t nodeLimit, uint64_t orderSeed = 0);

// Searches in the usual order and then, while no search has settled the deal, in
// `restarts` shuffled orders, each within `nodeLimit` positions: a search caught
// in a large part of the positions that loses often finds a win at once in
// another order. Won with the first line found, Lost once a search has walked
// every position, else GaveUp; `nodes` counts the positions of all the searches.
Solution solveWithRestarts(const RoundState& start, std::size_t nodeLimit, int restarts);

// The best-scoring of the winning lines found in `tries` orders, the usual one
// first; not won when no order finds a line.
Solution bestLine(const RoundState& start, int tries, std::size_t nodeLimit);

// Plays a random offered step, the deck only when nothing else is offered, to the
// end of the round; true when the field is cleared.
bool randomPlayWins(RoundState state, uint64_t seed);

// Replays steps on a fresh engine round, its clock moving `stepMs` after each
// step (at `kStepMs` bombs and removers go off as the search counted them); `won` when each
// step was offered and the field was cleared, `score` the engine's total score,
// `error` what went wrong.
struct Replay {
    bool won = false;
    int64_t score = 0;
    uint32_t stars = 0;
    std::string error;
};
Replay replayInEngine(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed,
                      const std::vector<Move>& moves, int64_t stepMs = kStepMs);

// Plays random offered steps on the engine and on the searchable state side by
// side (with `timed`, the engine's clock moves `kStepMs` a step and the state
// counts `kPlayerTime`; else neither has time) and answers the first difference in the
// steps offered, the cards left, their seals and locks, the deck or the score;
// empty when they agree to the end of the round.
std::string differenceFromEngine(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed,
                                 uint64_t playSeed, bool timed = false);

}  // namespace content::levels
