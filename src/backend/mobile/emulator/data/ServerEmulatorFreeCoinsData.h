#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/mobile/save/BackendProperty.h"
#include "model/LevelId.h"

namespace game {

// The coins the emulator gives without a purchase, on its own terms: the daily
// bonus once a day and the game bonus after its wait, both of the amounts its
// settings name (the constant "bonus_coins": `daily`, `game`, `game_wait_ms`),
// and the coins of a rewarded video, paid once for each video the client
// reported watched to the end for that purpose. What a client sends as an
// amount is never what is paid.
class ServerEmulatorFreeCoinsData {
public:
    static constexpr uint32_t DEFAULT_DAILY_AMOUNT = 300;
    static constexpr uint32_t DEFAULT_GAME_AMOUNT = 100;
    static constexpr uint32_t DEFAULT_GAME_WAIT_MS = 30 * 60 * 1000;
    // More unspent videos than this of one purpose are not kept.
    static constexpr uint32_t MAX_UNSPENT_VIDEOS = 50;
    static constexpr const char* FREE_PACK = "free_pack";
    static constexpr const char* WIN_BONUS = "win_bonus_coins";

    struct Settings {
        uint32_t dailyAmount = DEFAULT_DAILY_AMOUNT;
        uint32_t gameAmount = DEFAULT_GAME_AMOUNT;
        uint32_t gameWaitMs = DEFAULT_GAME_WAIT_MS;
    };
    // The settings of the constant; an absent or unreadable field keeps its default.
    static Settings settingsOf(const runtime::Json& constant);

    explicit ServerEmulatorFreeCoinsData(ISaveManager& save);

    // The login answer's "bonusCoins": {daily: {available, amount}, game: ms to wait}.
    runtime::Json loginObject(const Settings& settings, int64_t nowMs) const;
    // The daily amount when it was not taken on this day yet (and marks it taken), else none.
    std::optional<uint32_t> takeDaily(const Settings& settings, int64_t nowMs);
    // The game bonus when its wait is over (and starts the next wait), else none.
    std::optional<uint32_t> takeGameBonus(const Settings& settings, int64_t nowMs);

    // A video watched to the end for `purpose` (FREE_PACK or WIN_BONUS; others are ignored).
    void videoWatched(const std::string& purpose);
    // Spends one watched video of `purpose`: false when none is left.
    bool takeVideo(const std::string& purpose);
    uint32_t unspentVideos(const std::string& purpose) const;

    // The coins of the last won round the emulator validated, for its win bonus.
    void roundWon(const LevelId& levelId, uint32_t coins);
    // The validated coins of that round when it is `levelId`; the record is spent.
    std::optional<uint32_t> takeWonRound(const LevelId& levelId);

    void clear();

private:
    runtime::Json state() const;
    BackendProperty property_;
};

}  // namespace game
