#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/LevelId.h"
#include "payment_log/PaymentLogParam.h"
#include "runtime/Clock.h"
#include "runtime/Json.h"

namespace game {

class Player;

// Counts or coins per purchase name.
using PaymentLogCounts = std::map<std::string, uint64_t>;

// The player's statistics from the login payload, read once and held to
// bounds: a number out of range is mended (with a warning) to the nearest
// value that fits, a value of the wrong type is dropped (with a warning), and
// the tables keep at most a fixed number of entries.
struct PaymentLogStats {
    // Bounds of what the server may send.
    static constexpr uint64_t MAX_COUNT = 4294967295u;         // tallies, tries, coins
    static constexpr double MAX_MONEY = 1e12;                  // money paid, all time
    static constexpr int64_t MAX_TIME = 253402300799;          // seconds (the year 9999)
    static constexpr uint32_t MAX_LEVEL_NUMBER = 100000;       // island and level numbers
    static constexpr std::size_t MAX_LEVELS = 10000;           // levels per table
    static constexpr std::size_t MAX_NAMES = 512;              // names per tally
    static constexpr std::size_t MAX_NAME_LENGTH = 128;
    static constexpr std::size_t MAX_CHAIN_VALUES = 100;       // cards-left values per level as sent
    // Cards-left values a level keeps once a round of it has ended.
    static constexpr std::size_t CHAIN_LENGTH = 10;

    struct LastPlayed {
        LevelId level;
        int64_t time = 0;
    };
    struct LevelData {
        uint64_t tries = 0;
        std::vector<uint32_t> chains;  // oldest first
    };
    using LevelTable = std::map<std::pair<uint32_t, uint32_t>, LevelData>;

    std::optional<LastPlayed> lastPlayed;
    LevelTable levels, expertLevels;
    uint64_t spentCoins = 0;
    PaymentLogCounts spentForPurchases, purchases;
    double paidMoney = 0;
    int64_t serverTime = 0;

    // `warnings` gets one line a mended or dropped value.
    static PaymentLogStats read(const runtime::Json& stats, const runtime::Json& paidMoney,
                                const runtime::Json& timestamp, std::vector<std::string>& warnings);
};

// What the leaves read besides the events: the player and the clock.
struct PaymentLogContext {
    const Player* player = nullptr;
    const runtime::Clock* clock = nullptr;
};

// The children of the log's root, in order: "purchase", "price", "state",
// "game", "session", "total", "sale".
std::vector<PaymentLogParamPtr> makePaymentLogTree(const PaymentLogStats& stats, const PaymentLogContext& context);

// The longest chain of open field cards that could be played one on the
// other, in cards. The search stops after `budget` steps with the best found.
uint32_t longestOpenCardsChain(const GameModel& model, uint32_t budget = 200000);

}  // namespace game
