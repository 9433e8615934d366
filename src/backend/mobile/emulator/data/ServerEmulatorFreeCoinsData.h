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

    // Rewarded videos as the emulator follows them: the report that starts a
    // video gets an id of the emulator's (`startVideo`); its success counts
    // once, for a started id not used yet (`finishVideo`). At most
    // MAX_STARTED_VIDEOS started ids are kept, the oldest dropped.
    static constexpr uint32_t MAX_STARTED_VIDEOS = 20;
    static bool isVideoPurpose(const std::string& purpose);
    uint64_t startVideo(const std::string& purpose);
    // The purpose the video was started for, when `id` is started and unused
    // (it is used then); else none.
    std::optional<std::string> finishVideo(uint64_t id);

    // The free pack's prize the emulator drew for a watched video, {coins,
    // size}, kept until one take credits it; a later video's prize replaces it.
    void setDrawnPrize(runtime::Json prize);
    std::optional<runtime::Json> drawnPrize() const;
    std::optional<runtime::Json> takeDrawnPrize();
    // The seed of the next draw (advanced by each draw), so the draws follow
    // one sequence: the n-th draw of a profile (from 0) is seeded `drawSeed(n)`.
    uint64_t nextDrawSeed();
    static uint64_t drawSeed(uint64_t draw) { return 0x9e3779b97f4a7c15ULL * (draw + 1); }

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
