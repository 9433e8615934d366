#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// The server's ads settings (the constant "ads"): whether ads are offered, from
// which level, and how many a day. Without the object ads are off.
struct AdsConfig {
    static constexpr uint32_t NO_LIMIT = 4294967295u;
    bool enabled = false;
    uint32_t minLevel = 0;
    // 0 and an absent limit both mean no limit.
    uint32_t dayLimit = NO_LIMIT;
    // The local hour at which an ads day ends.
    int32_t dayEndHour = 5;

    static AdsConfig fromObject(const runtime::Json& object);
};

// The win bonus's settings (the constant "win_game_bonus_coins_multiplier").
struct WinGameBonusCoinsMultiplier {
    static constexpr int32_t NO_LIMIT = 2147483647;
    bool enabled = false;
    // Rounds that earned this many coins or more are not offered the video.
    int32_t limit = NO_LIMIT;
    double multiplier = 0;

    static WinGameBonusCoinsMultiplier fromObject(const runtime::Json& object);
    // Whether a video may multiply anything: on, and a multiplier above 1.
    bool offersBonus() const { return enabled && multiplier > 1; }
    // reward × (multiplier − 1), the fraction cut off; never below 0, and 0
    // for a reward of 0 or less and whenever `offersBonus` is false.
    int32_t getBonus(int32_t reward) const;
};

// One prize of the free coins pack: its coins, the coin-pile picture's frame
// label and its chance of being drawn.
struct FreePackContent {
    int32_t coins = 0;
    std::string size;
    double weight = 0;

    // The saved form, without the weight.
    runtime::Json toObject() const { return {{"coins", coins}, {"size", size}}; }
    bool sameReward(const FreePackContent& other) const { return coins == other.coins && size == other.size; }
};

// The free coins pack's settings (the constant "free_pack").
struct FreePackConfig {
    // At most this many prizes are read from the list.
    static constexpr std::size_t MAX_REWARDS = 32;
    bool enabled = false;
    std::vector<FreePackContent> rewards;

    // Prizes with coins of 1 or more, a size of at most 64 characters and a
    // weight that is a finite number of 0 or more are kept; others are skipped.
    static FreePackConfig fromObject(const runtime::Json& object);
    bool offers(int32_t coins) const;
};

}  // namespace game
