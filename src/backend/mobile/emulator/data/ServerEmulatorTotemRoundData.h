#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/mobile/save/BackendProperty.h"
#include "runtime/Json.h"

namespace game {

// The totem round the emulator has dealt and is paying out: the cards of the
// deal it handed out at "totem"/"start", and how many of them the player has
// opened. Each "card_opened" pays the next dealt card, whatever reward the
// command names, so a report can never be worth more than the deal.
//
// Later rounds are dealt by the emulator itself (`dealNext`), from a seeded
// random source over the wheel's reward table of the last deal:
//   - the totem stands 9 levels after the last one (18 levels an island);
//   - eleven cards: one Death card (never among the first two), one Totem
//     card whose reward is one entry of the wheel table (not a booster entry;
//     a ranged coins entry gives its minimum), and nine of Coins (25 to 100
//     in steps of 25, weight 5), BigCoins (200 to 500 in steps of 100,
//     weight 2) and Life (one life, weight 2);
//   - the seed is the count of rounds dealt so far, mixed with the player's
//     id, through the standard Mersenne twister (the same deal on every build).
class ServerEmulatorTotemRoundData {
public:
    static constexpr std::size_t MAX_CARDS = 64;
    static constexpr uint32_t LEVELS_BETWEEN_TOTEMS = 9;
    static constexpr uint32_t LEVELS_PER_ISLAND = 18;

    explicit ServerEmulatorTotemRoundData(ISaveManager& save) : property_("totem_round", save, nullptr) {}

    // Keeps the round of a start answer's deal ({island, level, cards, totem_random_reward_types}).
    void deal(const runtime::Json& deal);
    // The next dealt card to pay ({type, reward}); none when no round is being
    // paid or every card has been opened. The round is over after its Death
    // card or its last card.
    std::optional<runtime::Json> takeNextCard();
    bool isRunning() const;
    // Whether a round was played out and no later one has been dealt yet.
    bool isNextDue() const;
    // The next round's deal for the player `userId`, from the last deal; the
    // record then waits for that deal's start.
    runtime::Json dealNext(const std::string& userId, uint32_t islandsCount);
    void clear() { property_.setValue(nullptr); }
    runtime::Json toObject() const { return property_.getValue(); }

private:
    BackendProperty property_;
};

}  // namespace game
