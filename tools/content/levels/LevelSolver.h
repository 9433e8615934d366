#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace content::levels {

// One step of the player: play a field card (by id), tap the open deck card (a
// hurricane or a flower), or open the next card of the deck.
struct Move {
    enum class Kind { PlayCard, UseDeckCard, OpenDeckCard };
    Kind kind = Kind::OpenDeckCard;
    uint32_t cardId = 0;
    bool operator==(const Move&) const = default;
};

struct Solution {
    bool won = false;
    std::vector<Move> moves;
    std::size_t nodes = 0;     // positions looked at
    bool exhausted = false;    // the search gave up at its node limit
};

// Searches depth first for a play that clears the field of a level file. The round
// is the engine's own: the level is parsed and dealt by it, plays go through its
// round model with its matching rules, and the deck is the one its random source
// deals for `seed`. Time stands still, so no clock runs out. Positions already
// seen are not searched again.
Solution solveLevel(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed,
                    std::size_t nodeLimit = 200000);

// Replays moves on a fresh round and answers whether the field was cleared.
bool replayWins(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed,
                const std::vector<Move>& moves);

}  // namespace content::levels
